#pragma once

#include "resources/ResourceTable.h"

// The table itself, defined in the source that the build generates from the files.
extern const EmbeddedResource kEmbeddedResources[];
extern const size_t kEmbeddedResourceCount;
