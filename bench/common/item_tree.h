#pragma once

#include <QQuickItem>
#include <QString>

// The first item named `objectName` in the visual tree under `root` (delegates of a
// Repeater or a Loader are visual children, not QObject children), or null.
inline QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    return nullptr;
}
