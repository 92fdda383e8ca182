/*
 * UrlCatcher registers itself as the handler for file URLs, so its open slot collects them, and
 * unregisters when destroyed. TemporaryHome points HOME at a temporary folder and clears the XDG
 * variables so the documents folder follows HOME.
 */
#include "program_support.h"

#include <QDesktopServices>

namespace ruriduziz::testing {

UrlCatcher::UrlCatcher()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TemporaryHome::TemporaryHome() : old_home_(qgetenv("HOME"))
{
    qputenv("HOME", QFile::encodeName(dir.path()));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", old_home_);
}

} // namespace ruriduziz::testing
