#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <string>

// What a stand-in generation endpoint answers: the backend's error text when one is given,
// else a small magenta picture as base64.
inline std::string generationAnswerBody(const std::string& error)
{
    if (!error.empty())
        return R"({"error":")" + error + R"("})";
    QImage answer(12, 8, QImage::Format_RGB32);
    answer.fill(Qt::magenta);
    QByteArray png;
    QBuffer buffer(&png);
    answer.save(&buffer, "PNG");
    return R"({"base64":")" + png.toBase64().toStdString() + R"("})";
}
