#include "number_text.h"

#include <QTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void shortestNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 120.0 << "120.0";
        QTest::newRow("fraction") << 0.1 << "0.1";
        QTest::newRow("negative") << -3.25 << "-3.25";
        QTest::newRow("tiny") << 1e-7 << "1e-7";
        QTest::newRow("small decimal") << 0.000001 << "0.000001";
        QTest::newRow("huge") << 1e21 << "1e+21";
        QTest::newRow("large whole") << 1e20 << "100000000000000000000.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("nan") << qQNaN() << "NaN";
    }
    void shortestNumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(nimbrel::NumberText::shortest(value), text);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
