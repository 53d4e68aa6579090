#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSet>

namespace {

// Qt's own options, which the application object takes from the arguments
// once it exists (with one dash or two): they are neither ours nor unknown.
QStringList WithoutQtOptions(const QStringList& arguments) {
    static const QSet<QString> withValue = {
        QStringLiteral("platform"),    QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),      QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("geometry"),          QStringLiteral("title"),
        QStringLiteral("icon"),        QStringLiteral("display"),            QStringLiteral("name"),
        QStringLiteral("session"),     QStringLiteral("style"),              QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger")};
    static const QSet<QString> flags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                        QStringLiteral("nograb"), QStringLiteral("dograb")};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--")) {
            kept += arguments.mid(i);
            break;
        }
        QString name = argument;
        if (name.startsWith(QStringLiteral("--"))) name.remove(0, 1);
        if (i == 0 || !name.startsWith(QLatin1Char('-'))) {
            kept += argument;
            continue;
        }
        name.remove(0, 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0 && withValue.contains(name.left(equals))) continue;
        if (withValue.contains(name)) {
            ++i;  // and its value
            continue;
        }
        if (!flags.contains(name)) kept += argument;
    }
    return kept;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Conway's Game of Life on a wrap-around board, with fading tails."));
    // Not addHelpOption(): its --help-all lists Qt's own options, which this parser does not take.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("A memory file or a pattern file to open after the start."),
                                 QStringLiteral("[file]"));

    CommandLine result;
    const QString usage = QStringLiteral("Try '%1 --help' for more.\n").arg(QCoreApplication::applicationName());
    if (!parser.parse(WithoutQtOptions(arguments))) {
        result.errors = QCoreApplication::applicationName() + QStringLiteral(": ") + parser.errorText() +
                        QStringLiteral("\n") + usage;
        result.exitStatus = 2;
    } else if (parser.isSet(help)) {
        result.output = parser.helpText();
        result.exitStatus = 0;
    } else if (parser.isSet(version)) {
        result.output = QCoreApplication::applicationName() + QStringLiteral(" ") +
                        QCoreApplication::applicationVersion() + QStringLiteral("\n");
        result.exitStatus = 0;
    } else if (const QStringList files = parser.positionalArguments(); files.size() > 1) {
        result.errors = QCoreApplication::applicationName() +
                        QStringLiteral(": one file at most, but %1 were named: ").arg(files.size()) +
                        files.join(QStringLiteral(", ")) + QStringLiteral("\n") + usage;
        result.exitStatus = 2;
    } else if (files.size() == 1) {
        result.file = files.constFirst();
    }
    return result;
}
