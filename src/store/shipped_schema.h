#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace store {

// The schema of data.mdb as this version ships it (resources/data_schema.sql, built into
// the program), read once: what a store made by an older version is brought up to.
struct ShippedTable {
    QString name;
    QString create;                // its CREATE TABLE statement
    QStringList columns;           // column names, in order
    QStringList columnDefinitions; // each column's definition as the statement gives it
};

struct ShippedIndex {
    QString name;
    QString table;
    QString create;
};

struct ShippedSchema {
    int version = 0;            // PRAGMA user_version of a store made from it
    QList<ShippedTable> tables; // in the order the schema makes them
    QList<ShippedIndex> indexes;
    QString error; // why the built-in schema could not be read; empty when it was
};

const ShippedSchema& shippedMainSchema();

} // namespace store
