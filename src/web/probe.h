#pragma once

#include <string>

#include "presenter.h"

// What the page's script reads of the program, as JSON.

// The command table for the state as it stands, in table order: each command's id, label,
// shortcut, group and whether it can act now; a switch also tells whether it is on.
std::string CommandsJson(const TState& s);

// A read-only view of the state for the page's tests.
std::string ProbeJson(const TPresenter& presenter);
