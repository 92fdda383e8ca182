#pragma once

// The project model in one include: records, the project, block notation and short names.

#include "ruriduziz/model/notation.h"
#include "ruriduziz/model/project.h"
#include "ruriduziz/model/records.h"
