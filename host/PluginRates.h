#pragma once

#include <string>

// The sample rates the plug-in runs at, as it publishes them: the host interface has no query for
// them, and the plug-in refuses others at initialisation with AAX_ERROR_INVALID_ARGUMENT.

bool PluginTakesRate(double rate);

// One line for a rate the plug-in does not take, naming it and the range.
std::string PluginRateRefusal(double rate);

// A rate as the messages show it: whole numbers in full, others (and what is not a number) as %g.
std::string RateText(double rate);
