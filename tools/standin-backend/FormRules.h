#pragma once

#include <QByteArray>
#include <QString>

#include <httplib.h>

#include <optional>
#include <string>
#include <vector>

// What the backend expects in the form body of each generation request.
struct FormRule {
    std::string path;
    std::vector<std::string> requiredKeys;
    std::vector<std::string> imageKeys; // base64 pictures; a key ending in "[]" may repeat
};

const std::vector<FormRule>& generationRules();

// Checks the parsed form fields; on success returns the first uploaded picture's bytes,
// otherwise sets the message for the user.
std::optional<QByteArray> checkedUpload(const FormRule& rule, const httplib::Params& params, QString& message);
