#include "platform/hooks.h"

#include <functional>
#include <map>
#include <vector>

namespace kinemo {

namespace {

struct HookEntry {
    THookFunction hook;  // nullptr once removed while the list was running
    ObjectPtr context;
    int priority;
};

struct HookList {
    std::vector<HookEntry> entries;
    // Hooks may add or remove hooks while their list runs (the collision hook calls back into
    // the library). Removal only blanks the entry then; additions wait in `pending`. Both are
    // settled when the outermost run of the list ends, so a run never allocates and never sees
    // its list move under it.
    std::vector<HookEntry> pending;
    int running = 0;
    bool holes = false;
};

// The module-wide hook registry.
std::map<int, HookList> registry;
int nextHookId = 1;

void Insert(std::vector<HookEntry>& entries, HookEntry entry) {
    auto it = entries.begin();
    while (it != entries.end() && it->priority >= entry.priority) ++it;
    entries.insert(it, std::move(entry));
}

void Settle(HookList& list) {
    if (list.holes) {
        std::erase_if(list.entries, [](const HookEntry& e) { return e.hook == nullptr; });
        list.holes = false;
    }
    for (HookEntry& e : list.pending) Insert(list.entries, std::move(e));
    list.pending.clear();
}

}  // namespace

int AllocHookId() {
    return nextHookId++;
}

void AddHook(int id, THookFunction hook, ObjectPtr context, int priority) {
    if (!hook) return;
    HookList& list = registry[id];
    HookEntry entry{hook, std::move(context), priority};
    if (list.running) {
        list.pending.push_back(std::move(entry));
    } else {
        Insert(list.entries, std::move(entry));
    }
}

int RemoveHook(int id, THookFunction hook) {
    return RemoveHookIf(id, hook, [](const ObjectPtr&) { return true; });
}

int RemoveHookIf(int id, THookFunction hook, const std::function<bool(const ObjectPtr&)>& contextMatches) {
    auto found = registry.find(id);
    if (found == registry.end() || !hook) return 0;
    HookList& list = found->second;
    auto matches = [&](const HookEntry& e) { return e.hook == hook && contextMatches(e.context); };
    int removed = static_cast<int>(std::erase_if(list.pending, matches));
    for (HookEntry& e : list.entries) {
        if (!matches(e)) continue;
        ++removed;
        if (list.running) {
            e.hook = nullptr;
            list.holes = true;
        }
    }
    if (!list.running) std::erase_if(list.entries, matches);
    return removed;
}

ObjectPtr RunHooks(int id, ObjectPtr data) {
    auto found = registry.find(id);
    if (found == registry.end()) return data;
    HookList& list = found->second;
    ++list.running;
    // The entries stay where they are until the outermost run ends (see HookList), so the
    // reference and its context outlive the call even when the hook removes itself.
    for (const HookEntry& e : list.entries) {
        if (e.hook) data = e.hook(id, data, e.context);
    }
    if (--list.running == 0) Settle(list);
    return data;
}

void OfferToHooks(int id, const ObjectPtr& data) {
    auto found = registry.find(id);
    if (found == registry.end()) return;
    HookList& list = found->second;
    ++list.running;
    for (const HookEntry& e : list.entries) {
        if (e.hook) e.hook(id, data, e.context);
    }
    if (--list.running == 0) Settle(list);
}

int HasHooks(int id) {
    auto found = registry.find(id);
    if (found == registry.end()) return 0;
    if (!found->second.pending.empty()) return 1;
    for (const HookEntry& e : found->second.entries) {
        if (e.hook) return 1;
    }
    return 0;
}

}  // namespace kinemo
