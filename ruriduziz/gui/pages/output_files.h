#pragma once

// Writing the timetable's PDF or workbook from a page: the file name proposed in the save
// dialog, and the write itself, which never leaves a half-written file at the chosen path and
// never opens a file that was not written.

#include <QString>

#include <functional>

class QWidget;

namespace ruriduziz {

// `name` made fit to be a file's stem on every system: path separators, the characters that
// Windows refuses in a name and control characters become "-", and leading or trailing blanks
// and dots go. A name left empty becomes `fallback`.
QString file_stem(const QString &name, const QString &fallback);

// The program's documents folder joined with the stem of `name` and `suffix` (".pdf").
QString proposed_file(const QString &name, const QString &fallback, const QString &suffix);

// Runs `write` (a writer that puts a complete file in place or leaves the old one) on `path`.
// A writer's error is shown as a warning that names the file, and nothing is opened; a PDF
// that came out with only its first pages is told as such and not opened either. A written
// file is opened with the system's default program. True when written whole.
bool write_and_open(QWidget *parent, const QString &path,
                    const std::function<void(const QString &)> &write);

} // namespace ruriduziz
