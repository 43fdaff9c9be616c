#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

namespace nimbrel {

// The process-wide service registry: objects found by type. Registering a type that is
// already registered keeps the existing instance. An object's onInit() runs when it is
// registered (for a lazy entry: when it is first created); onClose() runs when the route
// that registered it is removed, unless the entry is permanent. GUI thread only.
class Registry
{
public:
    enum class Ownership { Owned, External };

    struct Options
    {
        bool permanent = false;
        Ownership ownership = Ownership::Owned;
    };

    template <typename T>
    static T *put(T *object, Options options = {})
    {
        const auto key = std::type_index(typeid(T));
        if (auto *existing = instance().findEntry(key)) {
            if (options.ownership == Ownership::Owned && existing->object != object)
                delete object;
            return static_cast<T *>(instance().materialise(*existing));
        }
        Entry entry = makeEntry<T>(options);
        entry.object = object;
        Entry &stored = instance().insert(key, std::move(entry));
        stored.init(object);
        return object;
    }

    template <typename T>
    static void lazyPut(std::function<T *()> factory, Options options = {})
    {
        const auto key = std::type_index(typeid(T));
        if (instance().findEntry(key))
            return;
        Entry entry = makeEntry<T>(options);
        entry.factory = [factory = std::move(factory)]() -> QObject * { return factory(); };
        instance().insert(key, std::move(entry));
    }

    // The registered object, created on first lookup for a lazy entry; null when absent.
    template <typename T>
    static T *find()
    {
        auto *entry = instance().findEntry(std::type_index(typeid(T)));
        return entry ? static_cast<T *>(instance().materialise(*entry)) : nullptr;
    }

    // Puts `object` in place of the registered T and keeps that entry's page, so that it
    // closes with the page that made the first one. The replaced object's close step runs
    // at once; an owned one is deleted on the event loop, as the caller (even the replaced
    // object itself) and the views may still read it this turn. Without a registered T it
    // is registered as put() would.
    template <typename T>
    static T *replace(T *object, Options options = {})
    {
        Entry entry = makeEntry<T>(options);
        entry.object = object;
        instance().replaceKey(std::type_index(typeid(T)), std::move(entry));
        return object;
    }

    // The page a registered T belongs to; 0 for none, or when T is not registered.
    template <typename T>
    static int ownerOf()
    {
        auto *entry = instance().findEntry(std::type_index(typeid(T)));
        return entry ? entry->owner : 0;
    }

    template <typename T>
    static bool isRegistered()
    {
        return instance().findEntry(std::type_index(typeid(T))) != nullptr;
    }

    template <typename T>
    static void remove()
    {
        instance().removeKey(std::type_index(typeid(T)));
    }

    // The owner that registrations are attributed to (a route instance); 0 is none.
    static int currentOwner();
    static void setCurrentOwner(int owner);
    // Removes every non-permanent entry made while `owner` was current, newest first:
    // runs their close steps and deletes the objects the registry owns.
    static void releaseOwner(int owner);
    // The same, but hands the owned objects to the caller instead of deleting them (a view
    // that is still leaving may read them until it is gone).
    static std::vector<QObject *> detachOwner(int owner);
    // Removes everything (tests, shutdown), newest first.
    static void reset();

private:
    struct Entry
    {
        QObject *object = nullptr;
        std::function<QObject *()> factory;
        std::function<void(QObject *)> init;
        std::function<void(QObject *)> close;
        Options options;
        int owner = 0;
        quint64 order = 0;
    };

    template <typename T>
    static Entry makeEntry(Options options)
    {
        Entry entry;
        entry.options = options;
        entry.init = [](QObject *object) {
            if constexpr (requires(T *t) { t->onInit(); })
                static_cast<T *>(object)->onInit();
            else
                Q_UNUSED(object);
        };
        entry.close = [](QObject *object) {
            if constexpr (requires(T *t) { t->onClose(); })
                static_cast<T *>(object)->onClose();
            else
                Q_UNUSED(object);
        };
        return entry;
    }

    static Registry &instance();
    Entry *findEntry(std::type_index key);
    Entry &insert(std::type_index key, Entry entry);
    QObject *materialise(Entry &entry);
    void removeKey(std::type_index key);
    void replaceKey(std::type_index key, Entry entry);
    QObject *detach(Entry &entry);
    void dispose(Entry &entry);

    std::map<std::type_index, Entry> m_entries;
    int m_currentOwner = 0;
    quint64 m_nextOrder = 1;
};

} // namespace nimbrel
