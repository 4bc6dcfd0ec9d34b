#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace controls {

// The design-time settings of one control: named values that a control reads when its
// window builds it and writes when asked to save itself. Keys match without regard to
// case; the order of writing is kept, so a saved control can be compared key by key.
class PropertyBag {
public:
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QVariant value(const QString& key, const QVariant& absent = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Fluent form for building a control's design in code.
    PropertyBag& set(const QString& key, const QVariant& value) {
        setValue(key, value);
        return *this;
    }

    // Keys in the order they were first written.
    QStringList keys() const;
    bool isEmpty() const { return entries_.isEmpty(); }

    // Typed reads with the stored widths: booleans are 16-bit with True = -1 (any
    // non-zero number or true reads as True); colours are 32-bit bit patterns.
    bool readBool(const QString& key, bool absent) const;
    quint32 readColor(const QString& key, quint32 absent) const;
    qint32 readLong(const QString& key, qint32 absent) const;
    double readDouble(const QString& key, double absent) const;
    QString readString(const QString& key, const QString& absent) const;

    void writeBool(const QString& key, bool value) { setValue(key, qint16(value ? -1 : 0)); }
    void writeColor(const QString& key, quint32 value) { setValue(key, qint32(value)); }
    void writeLong(const QString& key, qint32 value) { setValue(key, value); }
    void writeInteger(const QString& key, qint16 value) { setValue(key, value); }

private:
    int indexOf(const QString& key) const;
    QList<QPair<QString, QVariant>> entries_;
};

} // namespace controls
