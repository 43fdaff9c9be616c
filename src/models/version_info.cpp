/*
 * Reads and writes the update manifest. fromManifest decodes the raw body by the charset its
 * content type gives, parses it as JSON and hands the object to fromJson. fromJson reads the four
 * keys through helpers that default a missing or null key and fail on a wrong type. Each failure
 * stops the chain and is passed up as an Error. toJson writes the same four keys, and
 * parseBuildNumber turns build number text into an integer.
 */
#include "version_info.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

using nimbrel::Error;
using nimbrel::Result;

namespace {

const QString kBuildNumber = QStringLiteral("buildNumber");
const QString kDownloadUrl = QStringLiteral("downloadUrl");
const QString kIsForceUpdate = QStringLiteral("isForceUpdate");
const QString kUpdateDescription = QStringLiteral("updateDescription");

// Builds the message for a key whose value has the wrong JSON type, naming the key and the
// expected type.
Error typeError(const QString &key, const char *expected)
{
    return Error{QStringLiteral("\"%1\" 的值不是%2").arg(key, QString::fromUtf8(expected))};
}

Result<QString> stringField(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // A missing or null key gives an empty string, so an absent field is not an error.
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString())
        return typeError(key, "字符串");
    return value.toString();
}

Result<bool> boolField(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    // An absent or null flag reads as false, so the update is then not forced.
    if (value.isUndefined() || value.isNull())
        return false;
    if (!value.isBool())
        return typeError(key, "布尔值");
    return value.toBool();
}

// The charset parameter of a content type, lower case and unquoted; empty when absent.
QByteArray charsetOf(const QList<QByteArray> &parameters)
{
    // A parameter without '=' or with another name is skipped. The first charset found wins, so a
    // later duplicate is ignored.
    for (const QByteArray &parameter : parameters) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        // The size check keeps a lone '"' from being stripped to nothing. Example: '
        // Charset="UTF-8"' gives the name 'charset' and the value '"UTF-8"'. The quotes are
        // removed and the value is lowered to 'utf-8'.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

Result<QString> decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    // split yields at least one element even for an empty content type, so takeFirst always has
    // something to take. The remaining elements are the parameters.
    QList<QByteArray> parts = contentType.split(';');
    const QByteArray mediaType = parts.takeFirst().trimmed().toLower();
    QByteArray charset = charsetOf(parts);
    // With no charset given, application/json falls back to UTF-8. Any other media type, an empty
    // one included, falls back to ISO-8859-1.
    if (charset.isEmpty())
        charset = mediaType == "application/json" ? "utf-8" : "iso-8859-1";

    // ASCII is checked by hand: any byte above 0x7F fails. The rest is decoded as Latin-1, which
    // maps bytes up to 0x7F to the same characters.
    if (charset == "us-ascii" || charset == "ascii") {
        if (std::any_of(body.begin(), body.end(), [](char byte) { return uchar(byte) > 0x7F; }))
            return Error{QStringLiteral("清单含有非 ASCII 字节")};
        return QString::fromLatin1(body);
    }
    // Other names go to Qt's converter lookup. A name it does not know is returned as an error,
    // not decoded some other way.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForName(charset.constData());
    if (!encoding)
        return Error{QStringLiteral("不支持的字符集: ") + QString::fromLatin1(charset)};
    QStringDecoder decoder(*encoding);
    const QString text = decoder(body);
    // hasError reports a byte sequence invalid for the encoding, so a malformed body fails as a
    // whole.
    if (decoder.hasError())
        return Error{QStringLiteral("清单不是有效的 %1 文本").arg(QString::fromLatin1(charset))};
    return text;
}

} // namespace

Result<VersionInfo> VersionInfo::fromJson(const QJsonObject &json)
{
    const auto buildNumber = stringField(json, kBuildNumber);
    // The keys are read in a fixed order and the first failure is returned, so at most one error
    // is reported.
    if (!buildNumber)
        return Error{buildNumber.error()};
    const auto downloadUrl = stringField(json, kDownloadUrl);
    if (!downloadUrl)
        return Error{downloadUrl.error()};
    const auto isForceUpdate = boolField(json, kIsForceUpdate);
    if (!isForceUpdate)
        return Error{isForceUpdate.error()};
    const auto updateDescription = stringField(json, kUpdateDescription);
    if (!updateDescription)
        return Error{updateDescription.error()};
    return VersionInfo{*buildNumber, *downloadUrl, *isForceUpdate, *updateDescription};
}

QJsonObject VersionInfo::toJson() const
{
    return QJsonObject{
        {kBuildNumber, buildNumber},
        {kDownloadUrl, downloadUrl},
        {kIsForceUpdate, isForceUpdate},
        {kUpdateDescription, updateDescription},
    };
}

Result<VersionInfo> VersionInfo::fromManifest(const QByteArray &body, const QByteArray &contentType)
{
    const auto text = decodeBody(body, contentType);
    if (!text)
        return Error{text.error()};
    QJsonParseError parseError{};
    // The decoded text is encoded again as UTF-8 because QJsonDocument::fromJson reads UTF-8
    // bytes. This is how a body in any supported charset reaches the parser.
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Error{QStringLiteral("清单不是有效的 JSON: ") + parseError.errorString()};
    // Valid JSON that is an array or a scalar still fails here.
    if (!document.isObject())
        return Error{QStringLiteral("清单不是 JSON 对象")};
    return fromJson(document.object());
}

qint64 VersionInfo::parseBuildNumber(const QString &text)
{
    // The pattern admits only digits with an optional sign and surrounding whitespace. So ' 42 '
    // gives 42, while '4.2', '0x1F' and '' give 0.
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    if (!decimal.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    // A digit string too large for qint64 makes toLongLong fail, which also gives 0.
    return ok ? value : 0;
}
