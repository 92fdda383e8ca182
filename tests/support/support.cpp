#include "support.h"

#include <QDir>

namespace ruriduziz::testing {

Project week(std::vector<int> days, int periods)
{
    Project pr;
    pr.school.days = std::move(days);
    pr.school.periods = periods;
    return pr;
}

Project one_class(std::vector<int> days, int periods)
{
    Project pr = week(std::move(days), periods);
    pr.add_subject(QStringLiteral("Matematik"));
    pr.add_class(QStringLiteral("5-A"));
    pr.add_teacher(QStringLiteral("Ali Veli"));
    return pr;
}

QString data_path(const QString &name)
{
    return QDir(qEnvironmentVariable("RURIDUZIZ_TEST_DATA")).filePath(name);
}

} // namespace ruriduziz::testing
