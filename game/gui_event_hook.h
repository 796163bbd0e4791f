#pragma once

#include "platform/object.h"

namespace rundel {

/// The game's handler of every GUI event (a TGuiEvent), registered on the application-wide event
/// hook: pointer shapes, toolbar commands, painting, resizing and closing. Returns the event it
/// received, unchanged; other objects pass through untouched.
kinemo::ObjectPtr GuiEventHook(int id, const kinemo::ObjectPtr& data, const kinemo::ObjectPtr& context);

}  // namespace rundel
