// The Qt modules the tests use, parsed once for all of them in the test builds.
#include <QtCore>
#include <QtGui>
#include <QtNetwork>
#include <QtSql>
#include <QtTest>
#include <QtWidgets>
