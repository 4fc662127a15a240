#pragma once

#include <functional>
#include <string_view>

#include "state.h"

class QMenu;
class QWidget;

// The context menu of the command table, as the state makes it now, in its language: "Do
// středu", "Údaje" and "Jazyk · Language" as submenus, the other groups as sections, each item
// with its shortcut, disabled where it does not apply and ticked where it is a switch. An item
// runs `run` with its command's id.
QMenu* BuildCommandMenu(QWidget* parent, const TState& s,
                        const std::function<void(std::string_view)>& run);
