#include "app/ProgramIcon.h"
#include "app/QtPrompts.h"
#include "app/uFrmLumora.h"
#include "core/GermanLocale.h"
#include "fonts/StandInFonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumora"));
    QApplication::setWindowIcon(programIcon());
    // The desktop's menu entry (lumora.desktop) that the window belongs to, so that the task bar shows its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("lumora"));
    useGermanWithoutSystemLocale();
    standInForMissingFonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));

    // The program speaks German; so should Qt's own dialogs where a translation is installed.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtTranslator);
    }

    QtPrompts prompts;
    TfrmLumora frmLumora(prompts, QApplication::arguments());
    frmLumora.show();
    return app.exec();
}
