/*
 * Builds the fixed sample school and holds the subject lists of each school level. sample_project
 * fills a Project step by step: subjects from the plan, two special rooms, teachers grouped by
 * branch, a few teacher restrictions, twelve classes, and then one lesson per class and plan row.
 * The name-to-id tables built early (subject_id, branch, the room ids) feed the lesson step, so
 * the steps must run in this order. Nothing is drawn at random, so every call gives the same
 * result.
 */
#include "ruriduziz/sample/sample.h"

#include <QHash>

#include <map>

namespace ruriduziz {

namespace {

// Listed under both Ortaokul and Lise, so both lists hold the same string.
const QString REVOLUTION_HISTORY = QStringLiteral("T.C. İnkılap Tarihi ve Atatürkçülük");

// One row of the weekly plan: a subject and how many hours each class gets of it.
struct PlanRow
{
    QString subject;
    int hours;
};

} // namespace

const std::vector<std::pair<QString, QStringList>> SETS = {
    {QStringLiteral("İlkokul"),
     {QStringLiteral("Türkçe"), QStringLiteral("Matematik"), QStringLiteral("Hayat Bilgisi"),
      QStringLiteral("Fen Bilimleri"), QStringLiteral("Sosyal Bilgiler"),
      QStringLiteral("İngilizce"), QStringLiteral("Din Kültürü ve Ahlak Bilgisi"),
      QStringLiteral("Görsel Sanatlar"), QStringLiteral("Müzik"),
      QStringLiteral("Beden Eğitimi ve Oyun"), QStringLiteral("Serbest Etkinlikler"),
      QStringLiteral("İnsan Hakları, Yurttaşlık ve Demokrasi"),
      QStringLiteral("Trafik Güvenliği")}},
    {QStringLiteral("Ortaokul"),
     {QStringLiteral("Türkçe"), QStringLiteral("Matematik"), QStringLiteral("Fen Bilimleri"),
      QStringLiteral("Sosyal Bilgiler"), REVOLUTION_HISTORY, QStringLiteral("İngilizce"),
      QStringLiteral("Din Kültürü ve Ahlak Bilgisi"), QStringLiteral("Görsel Sanatlar"),
      QStringLiteral("Müzik"), QStringLiteral("Beden Eğitimi ve Spor"),
      QStringLiteral("Bilişim Teknolojileri ve Yazılım"), QStringLiteral("Teknoloji ve Tasarım"),
      QStringLiteral("Rehberlik ve Kariyer Planlama"), QStringLiteral("Seçmeli Ders")}},
    {QStringLiteral("Lise"),
     {QStringLiteral("Türk Dili ve Edebiyatı"), QStringLiteral("Matematik"),
      QStringLiteral("Fizik"), QStringLiteral("Kimya"), QStringLiteral("Biyoloji"),
      QStringLiteral("Tarih"), REVOLUTION_HISTORY, QStringLiteral("Coğrafya"),
      QStringLiteral("Felsefe"), QStringLiteral("İngilizce"),
      QStringLiteral("İkinci Yabancı Dil"), QStringLiteral("Din Kültürü ve Ahlak Bilgisi"),
      QStringLiteral("Beden Eğitimi ve Spor"), QStringLiteral("Görsel Sanatlar"),
      QStringLiteral("Müzik"), QStringLiteral("Sağlık Bilgisi ve Trafik Kültürü"),
      QStringLiteral("Rehberlik"), QStringLiteral("Seçmeli Ders")}},
};

// Only Matematik, Fen Bilimleri and Türkçe also appear in the sample plan, so only those sample
// subjects are flagged for the morning.
const QSet<QString> MORNING = {
    QStringLiteral("Matematik"), QStringLiteral("Fen Bilimleri"),
    QStringLiteral("Kimya"),     QStringLiteral("Türkçe"),
    QStringLiteral("Fizik"),     QStringLiteral("Türk Dili ve Edebiyatı"),
};

Project sample_project()
{
    // The hours add up to 35 (6+5+4+3+4+2+1+1+2+2+1+2+2), which is exactly 5 days times 7 periods,
    // so every class fills its week.
    const std::vector<PlanRow> plan = {
        {QStringLiteral("Türkçe"), 6},          {QStringLiteral("Matematik"), 5},
        {QStringLiteral("Fen Bilimleri"), 4},   {QStringLiteral("Sosyal Bilgiler"), 3},
        {QStringLiteral("İngilizce"), 4},       {QStringLiteral("Din Kültürü"), 2},
        {QStringLiteral("Görsel Sanatlar"), 1}, {QStringLiteral("Müzik"), 1},
        {QStringLiteral("Beden Eğitimi"), 2},   {QStringLiteral("Bilişim"), 2},
        {QStringLiteral("Rehberlik"), 1},       {QStringLiteral("Seçmeli Okuma"), 2},
        {QStringLiteral("Seçmeli Matematik"), 2},
    };
    // Invented names: no teacher of the sample stands for a real person.
    const std::vector<std::pair<QString, QStringList>> staff = {
        {QStringLiteral("Türkçe"),
         {QStringLiteral("Selma Akyürek"), QStringLiteral("Kadir Önal"),
          QStringLiteral("Nurten Başaran"), QStringLiteral("Erol Gündoğdu")}},
        {QStringLiteral("Matematik"),
         {QStringLiteral("Hülya Tezcan"), QStringLiteral("Cengiz Aydemir"),
          QStringLiteral("Sevgi Ulutaş")}},
        {QStringLiteral("Fen Bilimleri"),
         {QStringLiteral("Orhan Kılıçarslan"), QStringLiteral("Meltem Sarıgül"),
          QStringLiteral("Tuncay Bozdağ")}},
        {QStringLiteral("Sosyal Bilgiler"),
         {QStringLiteral("Gülay Çetinkaya"), QStringLiteral("Ferhat Yazgan")}},
        {QStringLiteral("İngilizce"),
         {QStringLiteral("Derya Koçak"), QStringLiteral("Serkan Altıntaş"),
          QStringLiteral("Nilgün Avcı")}},
        {QStringLiteral("Din Kültürü"), {QStringLiteral("Yusuf Karakaya")}},
        {QStringLiteral("Görsel Sanatlar"), {QStringLiteral("Pınar Ergün")}},
        {QStringLiteral("Müzik"), {QStringLiteral("Levent Şahinkaya")}},
        {QStringLiteral("Beden Eğitimi"),
         {QStringLiteral("Burak Tunçel"), QStringLiteral("Esra Özkök")}},
        {QStringLiteral("Bilişim"),
         {QStringLiteral("Emre Çağlayan"), QStringLiteral("Zeynep Erkmen")}},
    };
    // These plan subjects have no staff entry, so their lessons take teachers of the named branch.
    // Every plan subject needs either a staff entry or a borrow entry, or its teacher group would
    // be empty.
    const QHash<QString, QString> borrow = {
        {QStringLiteral("Rehberlik"), QStringLiteral("Sosyal Bilgiler")},
        {QStringLiteral("Seçmeli Okuma"), QStringLiteral("Türkçe")},
        {QStringLiteral("Seçmeli Matematik"), QStringLiteral("Matematik")},
    };

    Project pr;
    pr.school.name = QStringLiteral("Örnek Ortaokulu");
    pr.school.year = QStringLiteral("2026-2027");
    pr.school.principal = QString();
    pr.school.periods = 7;
    pr.school.lunch_after = 4;
    pr.school.lunch_min = 50;

    // Maps each subject name to the id that add_subject returns, so that add_lesson can refer to
    // the subject later.
    QHash<QString, int> subject_id;
    for (const PlanRow &row : plan)
        subject_id[row.subject] = pr.add_subject(row.subject, {}, MORNING.contains(row.subject)).id;

    const int gym = pr.add_room(QStringLiteral("Spor salonu")).id;
    const int lab = pr.add_room(QStringLiteral("Bilişim sınıfı")).id;

    // Each vector keeps the order of the staff list, so index 0 is the first teacher listed for
    // that branch.
    QHash<QString, std::vector<Teacher *>> branch;
    for (const auto &[name, names] : staff)
        for (const QString &teacher : names)
            branch[name].push_back(&pr.add_teacher(teacher, name));

    branch[QStringLiteral("Türkçe")][0]->free_days = 1;
    branch[QStringLiteral("Matematik")][1]->free_days = 1;
    // Closes all seven periods of day 4 for the single Müzik teacher. Entries are {day, period}
    // pairs counted from 0.
    for (int p = 0; p < 7; ++p)
        branch[QStringLiteral("Müzik")][0]->closed.insert({4, p});
    // The third İngilizce teacher cannot teach in the first two periods of days 0 and 2.
    branch[QStringLiteral("İngilizce")][2]->closed = {{0, 0}, {0, 1}, {2, 0}, {2, 1}};

    std::vector<int> class_ids;
    // Grades 5 to 8 times letters A to C give twelve classes, named "5-A" through "8-C".
    for (const int grade : {5, 6, 7, 8})
        for (const char *letter : {"A", "B", "C"})
            class_ids.push_back(
                pr.add_class(QStringLiteral("%1-%2").arg(grade).arg(QLatin1String(letter))).id);

    // Hours handed out so far per teacher id. A key not yet seen starts at 0.
    std::map<int, int> load;
    for (const int cid : class_ids) {
        for (const PlanRow &row : plan) {
            const auto &group = branch[borrow.value(row.subject, row.subject)];
            // The strict comparison below keeps the earlier teacher on a tie. In the first class,
            // Türkçe goes to the first Türkçe teacher because all loads are 0. Seçmeli Okuma,
            // which borrows Türkçe, then goes to the second teacher, since the first already holds
            // 6 hours.
            const Teacher *chosen = group.front();
            for (const Teacher *t : group)
                if (load[t->id] < load[chosen->id])
                    chosen = t;
            load[chosen->id] += row.hours;
            // Beden Eğitimi gets the gym, Bilişim gets the lab, and every other subject passes 0.
            const int room = row.subject == QStringLiteral("Beden Eğitimi") ? gym
                             : row.subject == QStringLiteral("Bilişim")     ? lab
                                                                            : 0;
            pr.add_lesson(cid, subject_id[row.subject], {chosen->id}, row.hours, {}, room);
        }
    }
    return pr;
}

} // namespace ruriduziz
