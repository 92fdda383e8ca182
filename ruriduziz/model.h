#pragma once

// The project model in one include: records, the project, block notation and short names,
// and the check before a build.

#include "ruriduziz/model/notation.h"
#include "ruriduziz/model/precheck.h"
#include "ruriduziz/model/project.h"
#include "ruriduziz/model/records.h"
