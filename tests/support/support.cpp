/*
 * Builds Project fixtures in layers: week() sets only the school days and periods, one_class()
 * adds records to it and two_classes() adds more on top of that.
 */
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
    // The order of these add calls fixes the ids the tests rely on, so new records belong after
    // the existing ones.
    pr.add_subject(QStringLiteral("Matematik"));
    pr.add_class(QStringLiteral("5-A"));
    pr.add_teacher(QStringLiteral("Ali Veli"));
    return pr;
}

Project two_classes(std::vector<int> days, int periods)
{
    Project pr = one_class(std::move(days), periods);
    pr.add_teacher(QStringLiteral("Ayşe Kaya"));
    pr.add_room(QStringLiteral("Spor salonu"));
    pr.add_class(QStringLiteral("6-B"));
    pr.add_subject(QStringLiteral("Fen Bilimleri"));
    pr.add_teacher(QStringLiteral("Can Demir"));
    pr.add_room(QStringLiteral("Bilişim sınıfı"));
    return pr;
}

QString data_path(const QString &name)
{
    return QDir(qEnvironmentVariable("RURIDUZIZ_TEST_DATA")).filePath(name);
}

} // namespace ruriduziz::testing
