// C collision hooks: a C function and its context registered on the library's collision hook id
// (during the step) or record hook id (after it). One function of the library's kind runs them
// all; each registration carries its C function and context as the hook's context object, so any
// number of them can come and go.

#include "physics/core/col_event.h"
#include "physics/flat/kinemo_c_args.h"
#include "platform/hooks.h"

namespace kinemo::capi {
namespace {

class CHook : public TObject {
  public:
    CHook(kmCollisionHook hook, void* context) : hook(hook), context(context) {}
    const kmCollisionHook hook;
    void* const context;
};

// Lends the event to the C function for the call; what it answers decides whether the event
// goes on to the next hook and the records. Its own calls leave the step's call as it was.
ObjectPtr RunCHook(int, const ObjectPtr& data, const ObjectPtr& context) {
    // A hook before this one dropped the event (or passed on something else): nothing to show.
    if (!dynamic_cast<const TColEvent*>(data.get())) return data;
    const auto* c = static_cast<const CHook*>(context.get());
    State& state = Shared();
    ThreadErrors outer = std::move(Errors());
    kmColEvent event = state.handles.Add(data);
    const int32_t keep = c->hook(event, c->context);
    state.handles.Release(event);
    Errors() = std::move(outer);
    return keep ? data : nullptr;
}

}  // namespace
}  // namespace kinemo::capi

using kinemo::capi::Call;

namespace {

int32_t AddCHook(Call& call, int32_t id, kmCollisionHook hook, void* context, int32_t priority) {
    if (!hook) {
        call.Fail(KM_ERROR_NULL_ARGUMENT, "hook", "is a null function");
        return 0;
    }
    kinemo::AddHook(id, &kinemo::capi::RunCHook, std::make_shared<kinemo::capi::CHook>(hook, context), priority);
    return 0;
}

int32_t RemoveCHook(int32_t id, kmCollisionHook hook, void* context) {
    return kinemo::RemoveHookIf(id, &kinemo::capi::RunCHook, [&](const kinemo::ObjectPtr& held) {
        const auto* c = static_cast<const kinemo::capi::CHook*>(held.get());
        return c->hook == hook && c->context == context;
    });
}

}  // namespace

int32_t kmAddCollisionHook(kmCollisionHook hook, void* context, int32_t priority) {
    Call call("kmAddCollisionHook");
    return AddCHook(call, kinemo::colHookId, hook, context, priority);
}

int32_t kmRemoveCollisionHook(kmCollisionHook hook, void* context) {
    Call call("kmRemoveCollisionHook");
    return RemoveCHook(kinemo::colHookId, hook, context);
}

int32_t kmAddRecordHook(kmCollisionHook hook, void* context, int32_t priority) {
    Call call("kmAddRecordHook");
    return AddCHook(call, kinemo::colRecordHookId, hook, context, priority);
}

int32_t kmRemoveRecordHook(kmCollisionHook hook, void* context) {
    Call call("kmRemoveRecordHook");
    return RemoveCHook(kinemo::colRecordHookId, hook, context);
}
