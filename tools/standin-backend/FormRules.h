#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Form fields as a web framework's parser reads an application/x-www-form-urlencoded body:
// fields split at "&", key and value at the first "=", "+" read as a space, "%XX" decoded.
// Absent when a percent sign is not followed by two hex digits.
using FormParams = std::multimap<std::string, std::string>;
std::optional<FormParams> parsedForm(const std::string& body);

// What the backend expects in the form body of each generation request.
struct FormRule {
    std::string path;
    std::vector<std::string> requiredKeys;
    std::vector<std::string> imageKeys; // base64 pictures; a key ending in "[]" may repeat
};

const std::vector<FormRule>& generationRules();

// Checks the parsed form fields; on success returns the first uploaded picture's bytes,
// otherwise sets the message for the user.
std::optional<QByteArray> checkedUpload(const FormRule& rule, const FormParams& params, QString& message);
