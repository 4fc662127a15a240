#pragma once

#include <string>

#include "presenter.h"

// A read-only view of the state for the page's tests.
std::string ProbeJson(const TPresenter& presenter);
