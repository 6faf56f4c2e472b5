/*
 * Reads the command-line options into StandinServer::Options and refuses a bad port, mode or
 * result width with exit code 2. It then binds the server, prints the address it listens on and
 * serves, exiting with 1 when binding or serving fails.
 */
#include "StandinServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quendra-standin-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(R"(A local stand-in for the Quendra backend on 127.0.0.1.

It serves GET /v3/styles (the catalogue) and its pictures, the generation requests
(POST /3dbox/v2/generate, /aitool, /aicreate, /aiclothes), POST /push, GET /remote-config
and POST /analytics (product-analytics batches), and records every one of them.

While it runs:
  POST /control    a JSON object that changes how it answers, for example
                     {"mode": "error"}               every later answer in that mode
                     {"mode": "drop", "once": true}  only the next answer
                     {"delay_ms": 2000}              wait before each answer
                     {"reset": true}                 base64 answers, no delay, no records
                   The answer shows the mode and delay in force.
  GET /requests    the requests received so far, as a JSON list of method, path, headers
                   and body; a body over 16 MiB is kept in part, with "body_truncated": true
                   and its full "body_size".
  DELETE /requests forgets them.

Request bodies over 64 MiB are refused (413) without being kept.)"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 for any free one."),
        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption mode(QStringLiteral("mode"),
        QStringLiteral(
            "How to answer: base64, url, error, html, status500-url, status500, empty, invalid-base64, not-image, "
            "file-url, null, drop, redirect."),
        QStringLiteral("mode"), QStringLiteral("base64"));
    const QCommandLineOption delay(QStringLiteral("delay-ms"), QStringLiteral("Wait before each answer."),
        QStringLiteral("milliseconds"), QStringLiteral("0"));
    const QCommandLineOption catalogue(QStringLiteral("catalogue"), QStringLiteral("Catalogue document to serve."),
        QStringLiteral("file"), QStringLiteral(":/default_styles.json"));
    const QCommandLineOption resultWidth(QStringLiteral("result-width"),
        QStringLiteral("The widest result picture (the upload scaled down to it, as PNG)."), QStringLiteral("pixels"),
        QStringLiteral("512"));
    const QCommandLineOption uncompressedResults(QStringLiteral("uncompressed-results"),
        QStringLiteral("Result pictures as uncompressed PNG, as large as their pixels."));
    parser.addOptions({ port, mode, delay, catalogue, resultWidth, uncompressedResults });
    parser.process(application);

    StandinServer::Options options;
    bool valid = true;
    // The port must be an integer from 0 to 65535. The mode name is looked up in the same table
    // that /control uses.
    options.port = parser.value(port).toInt(&valid);
    const auto answerMode = answerModeNamed(parser.value(mode));
    if (!valid || options.port < 0 || options.port > 65535 || !answerMode) {
        std::fprintf(stderr, "Invalid --port or --mode\n");
        return 2;
    }
    options.mode = *answerMode;
    // Not checked: text that is not a number gives 0, and a negative delay is skipped by
    // waitDelay, so both mean no wait.
    options.delayMilliseconds = parser.value(delay).toInt();
    options.catalogueFile = parser.value(catalogue);
    options.uncompressedResults = parser.isSet(uncompressedResults);
    // valid is reused here, so it now reflects this conversion only.
    options.resultWidth = parser.value(resultWidth).toInt(&valid);
    if (!valid || options.resultWidth < 1) {
        std::fprintf(stderr, "Invalid --result-width\n");
        return 2;
    }

    StandinServer server(options);
    const int boundPort = server.bind();
    if (boundPort < 0) {
        // Shows the requested port, which is 0 when any free port was asked for.
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%d\n", options.port);
        return 1;
    }
    // This line is how a caller learns a port chosen by the system.
    std::printf("Listening on http://127.0.0.1:%d\n", boundPort);
    // Flushed so that a process reading stdout through a pipe sees the address before run blocks.
    std::fflush(stdout);
    return server.run() ? 0 : 1;
}
