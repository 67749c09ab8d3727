/*
 * Hooks into Qt's message handling, keeps what is above info level in one shared list and forwards
 * everything to the earlier handler.
 */
#include "MessageCollector.h"

namespace MessageCollector {

QStringList collected;

namespace {
QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        collected << message;
    previousHandler(type, context, message);
}
} // namespace

void install()
{
    // Pair each call with uninstall: installed twice, collect would become its own predecessor and
    // call itself endlessly.
    previousHandler = qInstallMessageHandler(collect);
}

void uninstall()
{
    qInstallMessageHandler(previousHandler);
}

void dropPlatformGrabNotes(QStringList &messages)
{
    messages.removeAll(QStringLiteral("This plugin does not support grabbing the mouse"));
    messages.removeAll(QStringLiteral("This plugin does not support grabbing the keyboard"));
}

}
