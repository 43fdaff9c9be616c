/*
 * Keeps a bounded cache. A list holds the entries ordered from most to least recently used, and a
 * hash index maps each key to its list node. find and insert move the entry they touch to the
 * front, and trim drops entries from the back until the size fits the capacity.
 */
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace nimbrel {

// A map that keeps at most `capacity` entries, dropping the least recently used.
template <typename Key, typename Value>
class LruCache
{
public:
    explicit LruCache(std::size_t capacity) : m_capacity(capacity) {}

    // The value, marked as just used; null when absent.
    Value *find(const Key &key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return nullptr;
        // splice moves the node without copying it, so the iterators stored in the index stay
        // valid.
        m_items.splice(m_items.begin(), m_items, it->second);
        return &it->second->second;
    }

    // The value without marking it; null when absent.
    const Value *peek(const Key &key) const
    {
        const auto it = m_index.find(key);
        return it == m_index.end() ? nullptr : &it->second->second;
    }

    bool contains(const Key &key) const { return m_index.count(key) != 0; }

    void insert(const Key &key, Value value)
    {
        // Re-inserting a key replaces its value and marks it as used, without adding an entry or
        // trimming.
        if (Value *existing = find(key)) {
            *existing = std::move(value);
            return;
        }
        m_items.emplace_front(key, std::move(value));
        m_index.emplace(key, m_items.begin());
        // With capacity 2, inserting a, then b, then find(a), then inserting c drops b. A capacity
        // of 0 drops every new entry at once.
        trim();
    }

    void setCapacity(std::size_t capacity)
    {
        m_capacity = capacity;
        // Lowering the capacity evicts the oldest entries immediately.
        trim();
    }

    std::size_t capacity() const { return m_capacity; }
    std::size_t size() const { return m_items.size(); }

    void clear()
    {
        m_items.clear();
        m_index.clear();
    }

private:
    void trim()
    {
        // The key is erased from the index while the back node still exists, because the key is
        // read from that node.
        while (m_items.size() > m_capacity) {
            m_index.erase(m_items.back().first);
            m_items.pop_back();
        }
    }

    std::size_t m_capacity;
    std::list<std::pair<Key, Value>> m_items;
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator> m_index;
};

} // namespace nimbrel
