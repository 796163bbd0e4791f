#pragma once
// The hook registry: integer ids with prioritised hook functions that are run on a data object.

#include <functional>

#include "platform/object.h"

namespace kinemo {

/// A hook gets (id, data, context) and returns the object handed to the next hook.
using THookFunction = ObjectPtr (*)(int id, const ObjectPtr& data, const ObjectPtr& context);

/// A fresh hook id, never handed out before.
int AllocHookId();
/// Registers a hook; higher priority runs first, equal priorities in order of adding.
void AddHook(int id, THookFunction hook, ObjectPtr context = nullptr, int priority = 0);
/// Removes every registration of the hook function under the id; returns how many were removed.
int RemoveHook(int id, THookFunction hook);
/// The same for the registrations whose context `contextMatches` accepts (one function serving
/// several hooks that differ by their context).
int RemoveHookIf(int id, THookFunction hook, const std::function<bool(const ObjectPtr&)>& contextMatches);
/// Runs the hooks of the id on data, passing each result on; returns the last result, or data
/// itself when the id has no hook.
ObjectPtr RunHooks(int id, ObjectPtr data);
/// Runs every hook of the id on the same data, in order, whatever each returns: for hooks that
/// only read it.
void OfferToHooks(int id, const ObjectPtr& data);
/// 1 when the id has at least one hook.
int HasHooks(int id);

}  // namespace kinemo
