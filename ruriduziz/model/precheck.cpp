#include "ruriduziz/model/precheck.h"

#include "ruriduziz/model/notation.h"

#include <algorithm>

namespace ruriduziz {

namespace {

// Every message is filled by one multi-argument arg(), so that a "%1" inside a name stays text.
QString n(long long number)
{
    return QString::number(number);
}

QString joined(const std::vector<int> &parts)
{
    QStringList texts;
    for (const int p : parts)
        texts << QString::number(p);
    return texts.join(QLatin1Char('+'));
}

// A lesson whose class or subject is gone (only a file can hold one) would silently drop out
// of every build, which would then report everything placed; it blocks the build instead.
QString orphan_error(const Lesson &l, const SchoolClass *c, const Subject *s)
{
    if (c)
        return QStringLiteral("%1 sınıfına yazılmış bir dersin dersi bulunamadı (ders kaydı %2); "
                              "bu ders programa yerleştirilemez.")
            .arg(c->name, n(l.id));
    if (s)
        return QStringLiteral("%1 dersinin sınıfı bulunamadı (ders kaydı %2); bu ders programa "
                              "yerleştirilemez.")
            .arg(s->name, n(l.id));
    return QStringLiteral("Bir dersin sınıfı ve dersi bulunamadı (ders kaydı %1); bu ders "
                          "programa yerleştirilemez.")
        .arg(l.id);
}

} // namespace

Check precheck(const Project &pr)
{
    Check out;
    const School &school = pr.school;
    if (school.days.empty() || school.periods < 1) {
        out.errors << QStringLiteral("Okul bilgilerinde en az bir gün ve bir ders saati seçin.");
        return out;
    }
    if (pr.lessons.empty()) {
        out.errors << QStringLiteral("Henüz ders dağıtımı yapılmamış. \"Ders dağıtımı\" adımında "
                                     "sınıflara ders ekleyin.");
        return out;
    }

    // Looked up through indexes made once, so that the check grows with the size of the school,
    // not with its square.
    const HourSums sums = pr.hour_sums();
    for (const SchoolClass &c : pr.classes) {
        const int hours = sums.class_hours(c.id);
        const int open = pr.open_slots(c.closed);
        if (hours > open)
            out.errors << QStringLiteral("%1 sınıfına haftada %2 saat ders yazılmış, ama açık "
                                         "saati %3. %4 saat fazla.")
                              .arg(c.name, n(hours), n(open), n(hours - open));
    }

    const long long school_days = qsizetype(school.days.size());
    for (const Teacher &t : pr.teachers) {
        const int hours = sums.teacher_hours(t.id);
        const int open = pr.open_slots(t.closed);
        if (hours > open) {
            out.errors << QStringLiteral("%1 için %2 saat ders yazılmış, ama uygun saati %3. %4 "
                                         "saat fazla.")
                              .arg(t.name, n(hours), n(open), n(hours - open));
            continue;
        }
        // Whole school days only, closed cells aside; in wide arithmetic so no limit overflows.
        const long long room = (long long)t.max_day
                               * std::max(0LL, school_days - (long long)t.free_days);
        if (t.max_day != 0 && hours > room)
            out.warnings << QStringLiteral("%1: %2 saat, günlük sınır (%3) ve boş gün isteğiyle "
                                           "sığmaz; program istekleri olabildiğince karşılar.")
                                .arg(t.name, n(hours), n(t.max_day));
    }

    for (const Room &r : pr.rooms) {
        const int hours = sums.room_hours(r.id);
        const int open = pr.open_slots(r.closed);
        if (hours > open)
            out.errors << QStringLiteral("%1 dersliğine %2 saat ders yazılmış, ama açık saati %3.")
                              .arg(r.name, n(hours), n(open));
    }

    const IdIndex classes(pr.classes);
    const IdIndex subjects(pr.subjects);
    for (const Lesson &l : pr.lessons) {
        const SchoolClass *c = classes.find(l.class_id);
        const Subject *s = subjects.find(l.subject_id);
        if (!c || !s) {
            out.errors << orphan_error(l, c, s);
            continue;
        }
        if (l.teacher_ids.empty())
            out.warnings << QStringLiteral("%1 %2 dersinin öğretmeni seçilmemiş; çakışma denetimi "
                                           "yalnız sınıfa göre yapılır.")
                                .arg(c->name, s->name);
        // The message names the blocks that will really be used, which are the default split
        // only when that fits the day.
        if (!parse_split(l.split, l.hours, school.periods))
            out.warnings << QStringLiteral("%1 %2: bölünme \"%3\" %4 saate uymuyor; %5 "
                                           "kullanılacak.")
                                .arg(c->name, s->name, l.split, n(l.hours),
                                     joined(pr.parts(l)));
    }
    return out;
}

} // namespace ruriduziz
