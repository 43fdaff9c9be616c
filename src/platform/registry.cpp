/*
 * Keeps one entry per registered type in a map keyed by type_index: the object or a factory that
 * makes it on first lookup, init and close hooks, the owning page, and an insertion order stamped
 * by insert(). Every removal goes through detach(), which runs the close hook and hands back the
 * object only when the registry owns it.
 */
#include "registry.h"

#include <algorithm>
#include <utility>

namespace nimbrel {

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

int Registry::currentOwner()
{
    return instance().m_currentOwner;
}

void Registry::setCurrentOwner(int owner)
{
    instance().m_currentOwner = owner;
}

Registry::Entry *Registry::findEntry(std::type_index key)
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

Registry::Entry &Registry::insert(std::type_index key, Entry entry)
{
    entry.owner = m_currentOwner;
    // Orders start at 1 and only grow, so removing newest first needs only this value to sort by.
    entry.order = m_nextOrder++;
    return m_entries.emplace(key, std::move(entry)).first->second;
}

QObject *Registry::materialise(Entry &entry)
{
    if (!entry.object && entry.factory) {
        entry.object = entry.factory();
        // The factory runs once: if it returns null, the entry stays empty and later lookups
        // answer null without trying again.
        entry.factory = nullptr;
        if (entry.object)
            entry.init(entry.object);
    }
    return entry.object;
}

// Runs the close step; answers the object when the registry owns it.
QObject *Registry::detach(Entry &entry)
{
    QObject *object = std::exchange(entry.object, nullptr);
    if (!object)
        return nullptr;
    entry.close(object);
    return entry.options.ownership == Ownership::Owned ? object : nullptr;
}

void Registry::dispose(Entry &entry)
{
    delete detach(entry);
}

void Registry::removeKey(std::type_index key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    // The entry leaves the map before its close hook runs, so the hook finds this type
    // unregistered.
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    dispose(entry);
}

void Registry::replaceKey(std::type_index key, Entry entry)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        Entry &stored = insert(key, std::move(entry));
        stored.init(stored.object);
        return;
    }
    Entry replaced = std::exchange(it->second, std::move(entry));
    // The new entry inherits the old owner and order, so it is released with the page that first
    // registered the type.
    it->second.owner = replaced.owner;
    it->second.order = replaced.order;
    if (QObject *object = detach(replaced))
        object->deleteLater();
    it->second.init(it->second.object);
}

void Registry::releaseOwner(int owner)
{
    for (QObject *object : detachOwner(owner))
        delete object;
}

std::vector<QObject *> Registry::detachOwner(int owner)
{
    std::vector<QObject *> detached;
    if (owner == 0)
        return detached;
    auto &self = instance();
    std::vector<std::pair<quint64, std::type_index>> doomed;
    for (const auto &[key, entry] : self.m_entries)
        if (entry.owner == owner && !entry.options.permanent)
            doomed.emplace_back(entry.order, key);
    // Descending order: entries with orders 3, 7 and 5 are detached as 7, 5, 3.
    std::sort(doomed.begin(), doomed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &item : doomed) {
        auto it = self.m_entries.find(item.second);
        Entry entry = std::move(it->second);
        self.m_entries.erase(it);
        if (QObject *object = self.detach(entry))
            detached.push_back(object);
    }
    return detached;
}

void Registry::reset()
{
    auto &self = instance();
    while (!self.m_entries.empty()) {
        auto newest = std::max_element(self.m_entries.begin(), self.m_entries.end(),
                                       [](const auto &a, const auto &b) { return a.second.order < b.second.order; });
        self.removeKey(newest->first);
    }
    self.m_currentOwner = 0;
}

} // namespace nimbrel
