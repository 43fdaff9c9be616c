#include "registry.h"

#include <algorithm>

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
    entry.order = m_nextOrder++;
    return m_entries.emplace(key, std::move(entry)).first->second;
}

QObject *Registry::materialise(Entry &entry)
{
    if (!entry.object && entry.factory) {
        entry.object = entry.factory();
        entry.factory = nullptr;
        if (entry.object)
            entry.init(entry.object);
    }
    return entry.object;
}

void Registry::dispose(Entry &entry)
{
    if (!entry.object)
        return;
    entry.close(entry.object);
    if (entry.options.ownership == Ownership::Owned)
        delete entry.object;
    entry.object = nullptr;
}

void Registry::removeKey(std::type_index key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    dispose(entry);
}

void Registry::releaseOwner(int owner)
{
    if (owner == 0)
        return;
    auto &self = instance();
    std::vector<std::pair<quint64, std::type_index>> doomed;
    for (const auto &[key, entry] : self.m_entries)
        if (entry.owner == owner && !entry.options.permanent)
            doomed.emplace_back(entry.order, key);
    std::sort(doomed.begin(), doomed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &item : doomed)
        self.removeKey(item.second);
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
