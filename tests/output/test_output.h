#pragma once

// The PDF and XLSX writers, read back with poppler's tools and openpyxl. The slots are spread
// over test_pdf.cpp and test_xlsx.cpp; the fixtures are in test_output.cpp.

#include "support.h"
#include "tools.h"

#include "ruriduziz/output/output.h"

#include <QObject>
#include <QTemporaryDir>

namespace ruriduziz::testing {

// "Işıklı Ortaokulu", Monday to Friday, 7 periods: classes 5-A and 5-B, teachers Ali Veli
// (Matematik, "AV") and Ayşe Kaya (Türkçe, "AK"), the room "Spor salonu". 5-A has Matematik
// 2+2 with Ali Veli in the room (Tuesday from the third period, Thursday from the first) and
// Türkçe 1 with Ayşe Kaya (Monday, first period); 5-B has Türkçe 2 with Ayşe Kaya (Wednesday
// from the fifth). 5-A's last Friday period is closed.
Project school();

// A week of the given size with `classes` classes, `teachers` teachers and `rooms` rooms and
// no lessons.
Project crowd(int classes, int teachers, int rooms);

} // namespace ruriduziz::testing

class TestOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // PDF page writer and pages
    void mm_data();
    void mm();
    void pages_follow_new_page_data();
    void pages_follow_new_page();
    void fit_size_data();
    void fit_size();
    void word_wider_than_box_lowers_the_size();
    void longest_word_is_counted_in_characters();
    void document_properties_data();
    void document_properties();
    void weekly_page_texts_data();
    void weekly_page_texts();
    void weekly_page_fills_data();
    void weekly_page_fills();
    void master_list_texts();
    void master_list_pages_repeat_the_head();
    void document_pages_data();
    void document_pages();
    void parts_come_in_list_order();
    void failing_part_still_finishes_the_file();
    void failing_before_the_first_page_keeps_the_old_file();
    void text_is_set_in_the_stand_in_font();
    void unwritable_file_is_reported();
    void empty_week_prints_data();
    void empty_week_prints();
    void unwrapped_text_fits_whole_or_is_elided_data();
    void unwrapped_text_fits_whole_or_is_elided();
    void long_title_and_note_never_overlap();
    void huge_name_is_elided_not_laid_out_whole();

    // Both writers
    void full_disk_keeps_the_old_file_data();
    void full_disk_keeps_the_old_file();

    // XLSX workbook
    void sheet_name_data();
    void sheet_name();
    void sheet_names_stay_within_the_limit();
    void sheets_data();
    void sheets();
    void master_sheets_data();
    void master_sheets();
    void owner_sheet();
    void empty_week_workbook_data();
    void empty_week_workbook();
    void refused_workbook_keeps_the_old_file_data();
    void refused_workbook_keeps_the_old_file();
    void block_past_the_day_stays_in_its_day();
    void control_characters_and_nul_in_names();

private:
    QString file(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};
