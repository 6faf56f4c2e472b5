#include "Launch.h"

#include <QQmlApplicationEngine>

#include <cstdio>

bool loadMainInterface(QQmlApplicationEngine& engine)
{
    bool failed = false;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &engine,
        [&failed](const QUrl& url) {
            std::fprintf(stderr, "Could not create %s\n", qPrintable(url.toString()));
            failed = true;
        });
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(mainInterfaceUrl);
    return !failed && !engine.rootObjects().isEmpty();
}
