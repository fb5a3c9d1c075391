/*
 * Keeps each assertion failure and trace the module reports as one line; a null text is taken as
 * empty.
 */
#include "host/HostServices.h"

void HostServices::HandleAssertFailure(const char* condition, const char* file, int line)
{
  mReports.push_back(std::string("assertion failed: ") + (condition ? condition : "") + " (" + (file ? file : "") +
                     ":" + std::to_string(line) + ")");
}

void HostServices::Trace(const char* text) { mReports.push_back(text ? text : ""); }
