#pragma once

// The check before a build: what stands in the way, in plain Turkish for school staff.

#include "ruriduziz/model/project.h"

#include <QStringList>

namespace ruriduziz {

// Blocking errors make a build pointless; warnings are things a build can live with.
struct Check
{
    QStringList errors;
    QStringList warnings;

    friend bool operator==(const Check &, const Check &) = default;
};

// Reads the project and changes nothing. An empty week, or a project without lessons, is
// answered by that one error alone.
Check precheck(const Project &pr);

} // namespace ruriduziz
