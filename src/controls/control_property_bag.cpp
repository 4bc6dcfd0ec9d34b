/*
 * Keeps settings as an ordered list of key–value pairs found by a linear, case-insensitive scan in
 * indexOf, which every lookup, write and removal goes through; the typed reads return the caller's
 * absent value when a key is missing or its value does not convert.
 */
#include "controls/control_property_bag.h"

namespace controls {

int PropertyBag::indexOf(const QString& key) const {
    for (int i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::value(const QString& key, const QVariant& absent) const {
    const int i = indexOf(key);
    return i < 0 ? absent : entries_[i].second;
}

void PropertyBag::setValue(const QString& key, const QVariant& value) {
    const int i = indexOf(key);
    // An existing key keeps its first spelling and place: writing "BackColor" after "backcolor"
    // only replaces the value.
    if (i < 0)
        entries_.append({key, value});
    else
        entries_[i].second = value;
}

void PropertyBag::remove(const QString& key) {
    const int i = indexOf(key);
    if (i >= 0)
        entries_.removeAt(i);
}

QStringList PropertyBag::keys() const {
    QStringList result;
    for (const auto& entry : entries_)
        result << entry.first;
    return result;
}

bool PropertyBag::readBool(const QString& key, bool absent) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return absent;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Other values go through a number: the -1 that writeBool stores reads as true, 0 reads as
    // false, and text that is no number gives absent.
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    return ok ? number != 0 : absent;
}

quint32 PropertyBag::readColor(const QString& key, quint32 absent) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    // Only the low 32 bits are kept, so a pattern that writeColor stored as a negative qint32,
    // such as 0x80000000 stored as -2147483648, reads back as 0x80000000.
    return ok ? static_cast<quint32>(number & 0xFFFFFFFFLL) : absent;
}

qint32 PropertyBag::readLong(const QString& key, qint32 absent) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const qlonglong number = v.toLongLong(&ok);
    return ok ? static_cast<qint32>(number) : absent;
}

double PropertyBag::readDouble(const QString& key, double absent) const {
    const QVariant v = value(key);
    if (!v.isValid())
        return absent;
    bool ok = false;
    const double number = v.toDouble(&ok);
    return ok ? number : absent;
}

QString PropertyBag::readString(const QString& key, const QString& absent) const {
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : absent;
}

} // namespace controls
