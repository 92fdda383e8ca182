#pragma once

// What the tests of steps 6 and 7 share: a catcher for the files the program asks the system to
// open, and a home of their own so that the program's documents folder is a temporary one.

#include <QDir>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

namespace ruriduziz::testing {

// Takes the place of the system's default program for local files while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    UrlCatcher();
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Points HOME (and so the documents folder) at a fresh temporary folder while it lives.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    QString documents() const { return QDir(dir.path()).filePath(QStringLiteral("Documents")); }
    QTemporaryDir dir;

private:
    QByteArray old_home_;
};

} // namespace ruriduziz::testing
