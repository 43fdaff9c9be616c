#include "mavlink_adapter.h"
#include "parameter_list_fixture.h"
#include "parameter_metadata.h"
#include "test_suite.h"
#include "ui_util.h"

using namespace fixtures;

namespace {

bool documented()
{
    return ParameterMetadata::getMetadata(u"FLTMODE1") != nullptr;
}

// The list of one vehicle, connected, its writes pausing on the list's clock.
struct Editing
{
    ParameterList list;
    FakeVehicle vehicle;
    QSignalSpy toasts{UiUtil::instance(), &UiUtil::toastRequested};

    explicit Editing(const QList<FakeVehicle::Parameter> &parameters)
    {
        vehicle.setParameters(parameters);
    }

    bool open()
    {
        if (!list.connectTo(vehicle)
            || !QTest::qWaitFor([this] { return list.record()->parameters().size() == vehicle.parameters().size(); },
                                nimbrel::test::kStateWaitMs))
            return false;
        auto *mavlink = qobject_cast<MavlinkAdapter *>(list.station.service->selectedAdapter());
        if (!mavlink)
            return false;
        mavlink->parameterExchange().setClock(&list.clock);
        list.open();
        return true;
    }

    int rowOf(const QString &name) const { return int(list.names().indexOf(name)); }
    void edit(const QString &name) const { list.controller->editParameter(rowOf(name)); }
    QList<ParamSet> writes() const { return vehicle.receivedOf<ParamSet>(); }
    // The writes and reads that reached the vehicle.
    qsizetype parameterFrames() const { return writes().size() + vehicle.receivedOf<ParamRequestRead>().size(); }
    QList<float> writtenValues() const
    {
        QList<float> values;
        for (const ParamSet &set : writes())
            values << set.param_value;
        return values;
    }
    QStringList toastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            messages << toast.at(2).toString();
        return messages;
    }
    QStringList errorToastMessages() const
    {
        QStringList messages;
        for (const QList<QVariant> &toast : toasts)
            if (toast.at(0).value<UiUtil::ToastKind>() == UiUtil::ToastKind::error)
                messages << toast.at(2).toString();
        return messages;
    }
    // The value the row shows once the aircraft has answered.
    QString shown(const QString &name) const
    {
        return roleText(list.rows(), rowOf(name), ParameterListModel::ValueTextRole);
    }
    // Nothing more reaches the vehicle for a while.
    bool sendsNothingMore(qsizetype writesBefore)
    {
        const qint64 until = list.station.service->receivedByteCount() + 200;
        return QTest::qWaitFor([&] { return list.station.service->receivedByteCount() >= until; },
                               nimbrel::test::kStateWaitMs)
            && writes().size() == writesBefore;
    }
};

int cellOf(const QVariantList &cells, const char *field, int value)
{
    for (int i = 0; i < cells.size(); ++i)
        if (cells.at(i).toMap().value(QLatin1String(field)).toInt() == value)
            return i;
    return -1;
}

// Taps the row of `name` on the window's page, among the rows a search for `query` leaves,
// once no dialog is left over the page.
bool tapRow(StationWindow &window, const QString &name, const QString &query)
{
    if (!window.popupsClosed())
        return false;
    window.typeInto(QStringLiteral("parametersSearch"), query);
    QQuickItem *list = window.item(QStringLiteral("parametersList"));
    const auto rowOf = [&] {
        const QStringList names = rowNames(*window.controller()->filteredParameters());
        // The search has taken effect: every row left shows the query.
        const bool filtered = std::all_of(names.begin(), names.end(), [&](const QString &shown) {
            const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(shown);
            return shown.contains(query, Qt::CaseInsensitive)
                || (entry && entry->description().contains(query, Qt::CaseInsensitive));
        });
        QQuickItem *row = nullptr;
        if (filtered && names.contains(name))
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, int(names.indexOf(name))));
        return row && row->property("name").toString() == name ? row : nullptr;
    };
    return QTest::qWaitFor([&] { return rowOf() != nullptr; }, nimbrel::test::kStateWaitMs) && window.tap(rowOf());
}
bool tapRow(StationWindow &window, const QString &name)
{
    return tapRow(window, name, name);
}

QString valueShown(const StationWindow &window, const QString &name)
{
    const ParameterListModel &rows = *window.controller()->filteredParameters();
    return roleText(rows, int(rowNames(rows).indexOf(name)), ParameterListModel::ValueTextRole);
}

} // namespace

class TestParameterEditors : public QObject
{
    Q_OBJECT

private slots:
    // A tap on a named value writes its key as a real, the current one too, closes the
    // dialog, and the row shows what the aircraft reports back.
    void aNamedValueIsWrittenAndTheRowFollows()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        Editing editing({{QStringLiteral("FLTMODE1"), 10, kInt8}});
        QVERIFY(editing.open());
        editing.edit(QStringLiteral("FLTMODE1"));
        const EnumSelection *selection = editing.list.controller->enumSelection();
        QVERIFY(selection);
        QCOMPARE(selection->name(), QStringLiteral("FLTMODE1"));
        QCOMPARE(selection->cells().first().toMap().value("text").toString(), QStringLiteral("0: Manual"));
        QCOMPARE(selection->markedIndex(), cellOf(selection->cells(), "key", 10));
        QCOMPARE(std::count_if(selection->cells().begin(), selection->cells().end(),
                               [](const QVariant &cell) { return cell.toMap().value("marked").toBool(); }),
                 1);

        editing.list.controller->chooseValue(cellOf(selection->cells(), "key", 11));
        QVERIFY(!editing.list.controller->enumSelection());
        QTRY_COMPARE(editing.writes().size(), 1);
        QCOMPARE(editing.writes().first().param_value, 11.0f);
        QCOMPARE(editing.writes().first().param_type, kInt8);
        QTRY_COMPARE(editing.shown(QStringLiteral("FLTMODE1")), QStringLiteral("RTL"));

        editing.edit(QStringLiteral("FLTMODE1"));
        QCOMPARE(editing.list.controller->enumSelection()->markedIndex(),
                 cellOf(editing.list.controller->enumSelection()->cells(), "key", 11));
        editing.list.controller->chooseValue(editing.list.controller->enumSelection()->markedIndex());
        QTRY_COMPARE(editing.writtenValues(), (QList<float>{11, 11}));
    }

    // A value without a label marks no cell; open dialogs keep what they showed while the
    // cache changes under them.
    void theDialogsShowTheValueTheyOpenedOn()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        Editing editing({{QStringLiteral("FLTMODE1"), 16, kInt8}, {QStringLiteral("FLTMODE2"), 10, kInt8},
                         {QStringLiteral("ARMING_CHECK"), 5, kInt32}});
        QVERIFY(editing.open());
        editing.edit(QStringLiteral("FLTMODE1"));
        QCOMPARE(editing.list.controller->enumSelection()->markedIndex(), -1);

        editing.edit(QStringLiteral("FLTMODE2"));
        const EnumSelection *selection = editing.list.controller->enumSelection();
        const int marked = selection->markedIndex();
        editing.vehicle.send(paramValue(QStringLiteral("FLTMODE2"), 11, kInt8, 3, 1));
        QTRY_COMPARE(editing.shown(QStringLiteral("FLTMODE2")), QStringLiteral("RTL"));
        QCOMPARE(editing.list.controller->enumSelection(), selection);
        QCOMPARE(selection->markedIndex(), marked);

        editing.edit(QStringLiteral("ARMING_CHECK"));
        const BitmaskSelection *bits = editing.list.controller->bitmaskSelection();
        const QList<bool> states = bits->states();
        editing.vehicle.send(paramValue(QStringLiteral("ARMING_CHECK"), 0, kInt32, 3, 2));
        QTRY_COMPARE(editing.shown(QStringLiteral("ARMING_CHECK")), QStringLiteral("0 (None)"));
        QCOMPARE(bits->states(), states);
    }

    // Every tap on a bit writes at once and leaves the dialog open. The documented bits are
    // replaced in the aircraft's value; the others stay. The value follows the parameter's
    // integer type: its top bit goes out negative, a bit beyond its width or a value a
    // 32-bit real cannot carry is refused, with nothing sent.
    void everyTapOnABitWritesTheValueMeant_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<int>>("taps");
        QTest::addColumn<QList<float>>("written");
        QTest::addColumn<QStringList>("refusals");
        QTest::newRow("a bit on and off") << "ARMING_CHECK" << int(kInt32) << 5.0 << QList<int>{1, 1}
                                          << QList<float>{7, 5} << QStringList{};
        // Bits 6 and 15 are not documented: a plain sum of the listed bits would drop them.
        QTest::newRow("undocumented bits kept") << "LOG_BITMASK" << int(kInt32) << 65534.0 << QList<int>{0, 1}
                                                << QList<float>{65535, 65533} << QStringList{};
        QTest::newRow("top bit of 32") << "ONESHOT_MASK" << int(kInt32) << 0.0 << QList<int>{31}
                                       << QList<float>{-2147483648.0f} << QStringList{};
        QTest::newRow("top bit set at the start") << "ONESHOT_MASK" << int(kInt32) << -2147483648.0 << QList<int>{31}
                                                  << QList<float>{0} << QStringList{};
        QTest::newRow("top bit and a low bit refused")
            << "ONESHOT_MASK" << int(kInt32) << -2147483648.0 << QList<int>{0, 31} << QList<float>{0}
            << QStringList{"Invalid Value"};
        QTest::newRow("high and low bits refused") << "ONESHOT_MASK" << int(kInt32) << 1.0 << QList<int>{30, 0}
                                                   << QList<float>{0} << QStringList{"Invalid Value"};
        QTest::newRow("top bit of 8") << "LOG_BITMASK" << int(kInt8) << 0.0 << QList<int>{7}
                                      << QList<float>{-128} << QStringList{};
        QTest::newRow("beyond the integer's width")
            << "LOG_BITMASK" << int(kInt8) << 1.0 << QList<int>{8, 0} << QList<float>{0}
            << QStringList{"Value out of range"};
        QTest::newRow("a real holds the plain sum") << "ONESHOT_MASK" << int(kReal32) << 0.0 << QList<int>{31}
                                                    << QList<float>{2147483648.0f} << QStringList{};
    }
    void everyTapOnABitWritesTheValueMeant()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(double, start);
        QFETCH(QList<int>, taps);
        QFETCH(QList<float>, written);
        QFETCH(QStringList, refusals);
        Editing editing({{name, float(start), uint8_t(type)}});
        QVERIFY(editing.open());
        editing.edit(name);
        BitmaskSelection *selection = editing.list.controller->bitmaskSelection();
        QVERIFY(selection);
        // The aircraft confirms every write it gets: the only error toasts are refusals.
        QStringList refused;
        for (const int bit : taps) {
            const qsizetype writesBefore = editing.writes().size();
            const int index = cellOf(selection->cells(), "bit", bit);
            const bool wasSet = selection->states().at(index);
            editing.toasts.clear();
            editing.list.controller->toggleBit(index);
            QCOMPARE(editing.list.controller->bitmaskSelection(), selection);
            if (editing.errorToastMessages().isEmpty()) {
                QCOMPARE(selection->states().at(index), !wasSet);
                QTRY_COMPARE(editing.writes().size(), writesBefore + 1);
            } else {
                QCOMPARE(selection->states().at(index), wasSet);
                refused << editing.errorToastMessages();
            }
        }
        QVERIFY(editing.sendsNothingMore(written.size()));
        QCOMPARE(editing.writtenValues(), written);
        QCOMPARE(refused, refusals);
        for (const ParamSet &set : editing.writes())
            QCOMPARE(set.param_type, uint8_t(type));
    }

    // The number panel reads only a plain number a 32-bit real carries, within the range
    // the parameter carries, else the documented one; anything else says why (the range
    // named), stays open and sends nothing. Its first text and suffix come from the
    // parameter as it was.
    void theNumberPanelWritesOnlyANumberItReads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("refusal"); // "" when it writes
        QTest::addColumn<float>("written");
        QTest::addColumn<QString>("suffix");
        const QString invalid = QStringLiteral("Invalid Value");
        const QString documentedRefusal = QStringLiteral("THR_MAX must be between 0 and 100 percent");
        const QString documented = QStringLiteral("(0.0 - 100.0) percent");
        const QString own = QStringLiteral("(10.0 - 50.0) percent");
        QTest::newRow("whole") << "42" << 0.0 << 0.0 << "" << 42.0f << documented;
        QTest::newRow("fraction") << "12.5" << 0.0 << 0.0 << "" << 12.5f << documented;
        QTest::newRow("exponent form") << "1e2" << 0.0 << 0.0 << "" << 100.0f << documented;
        QTest::newRow("blanks around") << " 7 " << 0.0 << 0.0 << "" << 7.0f << documented;
        QTest::newRow("a bound itself") << "0" << 0.0 << 0.0 << "" << 0.0f << documented;
        QTest::newRow("letters") << "abc" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("empty") << "" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("comma") << "12,5" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("group separator") << "1,500" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("hex") << "0x20" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("inf") << "inf" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("negative inf") << "-inf" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("nan") << "nan" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("beyond a float") << "1e39" << 0.0 << 0.0 << invalid << 0.0f << documented;
        QTest::newRow("above the documented range") << "150" << 0.0 << 0.0 << documentedRefusal << 0.0f
                                                    << documented;
        QTest::newRow("below the documented range") << "-5" << 0.0 << 0.0 << documentedRefusal << 0.0f
                                                    << documented;
        QTest::newRow("inside its own range") << "50" << 10.0 << 50.0 << "" << 50.0f << own;
        QTest::newRow("outside its own range") << "60" << 10.0 << 50.0
                                               << "THR_MAX must be between 10 and 50 percent" << 0.0f << own;
    }
    void theNumberPanelWritesOnlyANumberItReads()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        QFETCH(QString, text);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, refusal);
        QFETCH(float, written);
        QFETCH(QString, suffix);
        Editing editing({{QStringLiteral("THR_MAX"), 15, kInt8}});
        QVERIFY(editing.open());
        // A range of its own is known only for a parameter a page made; the list shows it likewise.
        editing.list.record()->updateParameter({.name = QStringLiteral("THR_MAX"), .value = 15, .min = min,
                                                .max = max, .type = kInt8});
        editing.edit(QStringLiteral("THR_MAX"));
        NumericEdit *panel = editing.list.controller->numericEdit();
        QVERIFY(panel);
        QCOMPARE(panel->initialText(), QStringLiteral("15.0"));
        QCOMPARE(panel->suffix(), suffix);

        editing.list.controller->updateNumberText(text);
        const bool closed = editing.list.controller->confirmNumber();
        QCOMPARE(closed, refusal.isEmpty());
        if (refusal.isEmpty()) {
            QVERIFY(!editing.list.controller->numericEdit());
            QTRY_COMPARE(editing.writtenValues(), QList<float>{written});
        } else {
            QCOMPARE(editing.list.controller->numericEdit(), panel);
            QCOMPARE(editing.toastMessages(), QStringList{refusal});
            QVERIFY(editing.sendsNothingMore(0));
        }
    }

    // The panel's first text is the value's shortest form; its suffix is the unit, the
    // range, both, or nothing. A named value with a fraction is edited here too.
    void theNumberPanelStartsFromTheValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("whole with a unit, documented range") << "THR_MAX" << 15.0 << 0.0 << 0.0 << "15.0"
                                                             << "(0.0 - 100.0) percent";
        QTest::newRow("held outside the documented range") << "THR_MAX" << 127.0 << 0.0 << 0.0 << "127.0"
                                                           << "(0.0 - 100.0) percent";
        QTest::newRow("whole with a unit, no documented range") << "AIRSPEED_CRUISE" << 15.0 << 0.0 << 0.0
                                                                << "15.0" << "meters per second";
        QTest::newRow("float fraction") << "NAVL1_DAMPING" << double(0.75f) << 0.6 << 1.0 << "0.75"
                                        << "(0.6 - 1.0)";
        QTest::newRow("undocumented") << "NEW_IN_FIRMWARE" << double(0.1f) << 0.0 << 0.0 << "0.1" << "";
        QTest::newRow("fractional named value") << "FLTMODE1" << 10.5 << 0.0 << 0.0 << "10.5" << "";
        QTest::newRow("range ending at 0, with a unit") << "THR_MIN" << -20.0 << -100.0 << 0.0 << "-20.0"
                                                        << "(-100.0 - 0.0) percent";
    }
    void theNumberPanelStartsFromTheValue()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        QFETCH(QString, name);
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, initial);
        QFETCH(QString, suffix);
        ParameterList list;
        list.record()->updateParameter({.name = name, .value = value, .min = min, .max = max});
        list.open();
        list.controller->editParameter(0);
        QVERIFY(!list.controller->enumSelection());
        QVERIFY(list.controller->numericEdit());
        QCOMPARE(list.controller->numericEdit()->initialText(), initial);
        QCOMPARE(list.controller->numericEdit()->suffix(), suffix);
        list.controller->closeEditor();
        QVERIFY(!list.controller->numericEdit());
    }

    // The toast follows the aircraft's answer: success only when it holds the value
    // written, else what happened in words; the row shows what the aircraft holds. The
    // parameter is one the documentation lacks, so that no documented range refuses 150
    // before the aircraft's INT8 storage clamps it.
    void aWriteEndsInTheAircraftsAnswer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("aircraft"); // "", "unechoed" or "silent"
        QTest::addColumn<int>("waits");        // answer waits that run out before the end
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("shown");

        const QString saved = QStringLiteral("Parameters saved successfully");
        QTest::newRow("confirmed") << "80" << "" << 0 << saved << "80";
        QTest::newRow("clamped to INT8") << "150" << "" << 0 << "SCR_INT8 is 127 on the aircraft, not 150" << "127";
        QTest::newRow("no echo, the re-read confirms") << "80" << "unechoed" << 1 << saved << "80";
        QTest::newRow("silent") << "80" << "silent" << 4 << "The aircraft did not confirm SCR_INT8" << "100";
    }

    void aWriteEndsInTheAircraftsAnswer()
    {
        QFETCH(QString, text);
        QFETCH(QString, aircraft);
        QFETCH(int, waits);
        QFETCH(QString, toast);
        QFETCH(QString, shown);

        Editing editing({{QStringLiteral("SCR_INT8"), 100, kInt8}});
        QVERIFY(editing.open());
        if (aircraft == QLatin1String("unechoed"))
            editing.vehicle.setUnechoedWrites({QStringLiteral("SCR_INT8")});
        if (aircraft == QLatin1String("silent"))
            editing.vehicle.setSilentAbout({QStringLiteral("SCR_INT8")});
        editing.vehicle.clearReceived();
        editing.edit(QStringLiteral("SCR_INT8"));
        editing.list.controller->updateNumberText(text);
        QVERIFY(editing.list.controller->confirmNumber());
        const auto answerWait = ParameterExchange::Timings{}.answer;
        for (int wait = 1; wait <= waits; ++wait) {
            QTRY_COMPARE(editing.parameterFrames(), qsizetype(wait));
            QCOMPARE(editing.toasts.count(), 0);
            editing.list.clock.advance(answerWait);
        }
        QTRY_COMPARE(editing.toastMessages(), QStringList{toast});
        QTRY_COMPARE(editing.shown(QStringLiteral("SCR_INT8")), shown);
        QCOMPARE(editing.list.controller->contentState(), ParametersController::ContentState::list);
    }

    // Writes are not serialised: two confirms send two PARAM_SETs at once, and each ends in
    // its own toast once the aircraft has answered it. Cancel writes nothing.
    void eachWriteEndsInItsOwnToast()
    {
        Editing editing({{QStringLiteral("THR_MAX"), 100, kInt8}});
        QVERIFY(editing.open());
        editing.edit(QStringLiteral("THR_MAX"));
        editing.list.controller->closeEditor();
        QVERIFY(editing.sendsNothingMore(0));

        for (const char *text : {"80", "70"}) {
            editing.edit(QStringLiteral("THR_MAX"));
            editing.list.controller->updateNumberText(QLatin1String(text));
            QVERIFY(editing.list.controller->confirmNumber());
        }
        QTRY_COMPARE(editing.writtenValues(), (QList<float>{80, 70}));
        QTRY_COMPARE(editing.toastMessages(),
                     (QStringList{"Parameters saved successfully", "Parameters saved successfully"}));
        QCOMPARE(editing.vehicle.receivedOf<ParamRequestRead>().size(), 0);
        QTRY_COMPARE(editing.shown(QStringLiteral("THR_MAX")), QStringLiteral("70"));
    }

    // With the CRSF adapter selected nothing is sent: the toast says why, and the list
    // stays as the aircraft last reported it.
    void aWriteOverCrsfIsNotSupported()
    {
        Editing editing({{QStringLiteral("THR_MAX"), 100, kInt8}});
        QVERIFY(editing.open());
        QVERIFY(editing.list.station.service->setAdapter(QStringLiteral("crsf")).ok());
        editing.edit(QStringLiteral("THR_MAX"));
        editing.list.controller->updateNumberText(QStringLiteral("50"));
        QVERIFY(editing.list.controller->confirmNumber());
        QCOMPARE(editing.toastMessages(), QStringList{"The current protocol does not support parameters"});
        QCOMPARE(editing.list.controller->contentState(), ParametersController::ContentState::list);
        QCOMPARE(editing.shown(QStringLiteral("THR_MAX")), QStringLiteral("100"));
        QVERIFY(editing.sendsNothingMore(0));
    }

    // A tap whose write does not reach the aircraft flips its bit back, so the dialog keeps
    // showing what the aircraft holds and the next tap does not carry the unsent bit along.
    void aBitWhoseWriteFailsFlipsBack()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        Editing editing({{QStringLiteral("ARMING_CHECK"), 1, kInt32}});
        QVERIFY(editing.open());
        QVERIFY(editing.list.station.service->setAdapter(QStringLiteral("crsf")).ok());
        editing.edit(QStringLiteral("ARMING_CHECK"));
        BitmaskSelection *bits = editing.list.controller->bitmaskSelection();
        QVERIFY(bits);
        const QList<bool> before = bits->states();
        editing.list.controller->toggleBit(1);
        QCOMPARE(bits->states(), before);
        QCOMPARE(editing.toastMessages(), QStringList{"The current protocol does not support parameters"});
        QVERIFY(editing.list.controller->bitmaskSelection());
    }

    // Nothing claims success while nothing can reach the aircraft: with the link down each
    // editor closes on its write and says so; while the protocol is still being recognised
    // the write fails. Nothing is sent either way.
    void noWriteWithoutAWayToTheAircraft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("linkDown");
        QTest::addColumn<QString>("toast");
        const QString notConnected = QStringLiteral("Please connect to device first");
        QTest::newRow("named value, link down") << "FLTMODE1" << true << notConnected;
        QTest::newRow("bits, link down") << "ARMING_CHECK" << true << notConnected;
        QTest::newRow("number, link down") << "THR_MAX" << true << notConnected;
        QTest::newRow("number, no protocol yet") << "THR_MAX" << false << "Failed to update parameter";
    }
    void noWriteWithoutAWayToTheAircraft()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        QFETCH(QString, name);
        QFETCH(bool, linkDown);
        QFETCH(QString, toast);
        ParameterList list;
        FakeVehicle vehicle; // silent: the station keeps looking for its protocol
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        QVERIFY(list.station.connectTo(vehicle));
        QVERIFY(!list.station.service->selectedAdapter());
        if (linkDown) {
            list.station.connection->disconnect();
            QTRY_VERIFY(!list.isConnected());
        }
        list.record()->updateParameter({.name = name, .value = 1, .type = kInt32});
        list.open();
        list.controller->editParameter(0);
        if (list.controller->enumSelection())
            list.controller->chooseValue(0);
        else if (list.controller->bitmaskSelection())
            list.controller->toggleBit(1);
        else
            QVERIFY(list.controller->confirmNumber());
        QVERIFY(!list.controller->enumSelection() && !list.controller->bitmaskSelection()
                && !list.controller->numericEdit());
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.first().at(2).toString(), toast);
        QTest::qWait(100);
        QCOMPARE(vehicle.receivedOf<ParamSet>().size(), 0);
    }

    // On the real window each row opens its editor, and what the operator picks there is
    // what reaches the aircraft; the row then shows the value reported back. Cancel writes
    // nothing and the panel starts again from the value.
    void theEditorsWriteFromTheWindow()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        StationWindow window;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        QVERIFY(window.connectTo(vehicle));
        QTRY_VERIFY(window.service()->telemetryData()->parameterListComplete());
        QVERIFY(window.openParametersFromTheMenu());
        const auto writes = [&vehicle] { return vehicle.receivedOf<ParamSet>(); };

        // The dialogs lie over rows ("fltmode" leaves three, "mask" two): a tap reaches the
        // cell alone, never a row below.
        const auto noEditor = [&window] {
            return !window.controller()->enumSelection() && !window.controller()->bitmaskSelection()
                && !window.controller()->numericEdit();
        };
        QVERIFY(tapRow(window, QStringLiteral("FLTMODE1"), QStringLiteral("fltmode")));
        QTRY_VERIFY(window.controller()->enumSelection());
        const int rtl = cellOf(window.controller()->enumSelection()->cells(), "key", 11);
        QTRY_VERIFY(window.shows(QStringLiteral("choiceCell_%1").arg(rtl)));
        QVERIFY(window.tap(QStringLiteral("choiceCell_%1").arg(rtl)));
        QVERIFY(noEditor());
        QTRY_COMPARE(writes().size(), 1);
        QCOMPARE(writes().last().param_value, 11.0f);
        QTRY_COMPARE(valueShown(window, QStringLiteral("FLTMODE1")), QStringLiteral("RTL"));

        QVERIFY(tapRow(window, QStringLiteral("LOG_BITMASK"), QStringLiteral("mask")));
        QTRY_VERIFY(window.controller()->bitmaskSelection());
        const BitmaskSelection *bits = window.controller()->bitmaskSelection();
        for (const auto &[bit, written] : {std::pair{0, 65535.0f}, std::pair{1, 65533.0f}}) {
            const QString cell = QStringLiteral("choiceCell_%1").arg(cellOf(bits->cells(), "bit", bit));
            QTRY_VERIFY(window.shows(cell));
            QVERIFY(window.tap(cell));
            QTRY_COMPARE(writes().last().param_value, written);
            QCOMPARE(window.controller()->bitmaskSelection(), bits);
        }
        QCOMPARE(writes().size(), 3);
        QTRY_COMPARE(valueShown(window, QStringLiteral("LOG_BITMASK")), QStringLiteral("65533"));
        QVERIFY(window.tap(QStringLiteral("choiceDialogClose")));
        QTRY_VERIFY(noEditor());

        QVERIFY(tapRow(window, QStringLiteral("THR_MAX")));
        QTRY_VERIFY(window.shows(QStringLiteral("floatingField")));
        QTRY_COMPARE(window.item(QStringLiteral("floatingField"))->property("text").toString(),
                     QStringLiteral("100.0"));
        // The documented range beside the unit.
        QCOMPARE(window.item(QStringLiteral("floatingUnits"))->property("text").toString(),
                 QStringLiteral("(0.0 - 100.0) percent"));
        window.typeInto(QStringLiteral("floatingField"), QStringLiteral("55"));
        QVERIFY(window.tap(QStringLiteral("floatingCancel")));
        QTRY_VERIFY(!window.controller()->numericEdit());
        QTRY_VERIFY(!window.shows(QStringLiteral("floatingField")));

        QVERIFY(tapRow(window, QStringLiteral("THR_MAX")));
        QTRY_COMPARE(window.item(QStringLiteral("floatingField"))->property("text").toString(),
                     QStringLiteral("100.0"));
        // Outside the documented range: refused with the range, the panel stays open.
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        window.typeInto(QStringLiteral("floatingField"), QStringLiteral("150"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        const auto errors = [&toasts] {
            QStringList messages;
            for (const QList<QVariant> &toast : std::as_const(toasts))
                if (toast.at(0).value<UiUtil::ToastKind>() == UiUtil::ToastKind::error)
                    messages << toast.at(2).toString();
            return messages;
        };
        QTRY_COMPARE(errors(), QStringList{QStringLiteral("THR_MAX must be between 0 and 100 percent")});
        QVERIFY(window.controller()->numericEdit());
        window.typeInto(QStringLiteral("floatingField"), QStringLiteral("80"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        QVERIFY(!window.controller()->numericEdit());
        QTRY_COMPARE(writes().size(), 4);
        QCOMPARE(writes().last().param_value, 80.0f);
        QTRY_COMPARE(valueShown(window, QStringLiteral("THR_MAX")), QStringLiteral("80"));
    }

    // The number panel lies whole inside the window at the sizes the station is flown at,
    // in both languages; the error it gives is drawn over the panel and its dimming, in
    // the toast's own colour.
    void theNumberPanelFitsAndItsErrorsShowOverIt_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("locale");
        for (const QSize size : {QSize(1280, 800), QSize(800, 600)})
            for (const char *locale : {"en_US", "zh_CN"})
                QTest::addRow("%dx%d, %s", size.width(), size.height(), locale) << size << QString::fromLatin1(locale);
    }
    void theNumberPanelFitsAndItsErrorsShowOverIt()
    {
        if (!documented())
            QSKIP("this build has no parameter documentation (see the README)");
        QFETCH(QSize, size);
        QFETCH(QString, locale);
        StationWindow window;
        window.window()->resize(size);
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        QVERIFY(window.connectTo(vehicle));
        QTRY_VERIFY(window.service()->telemetryData()->parameterListComplete());
        QVERIFY(window.openParametersFromTheMenu());
        window.env.useLocale(locale);
        QVERIFY(tapRow(window, QStringLiteral("THR_MAX")));
        QTRY_VERIFY(window.shows(QStringLiteral("floatingField")));

        const auto box = [&window](const char *name) {
            QQuickItem *item = window.item(QString::fromLatin1(name));
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        const QRectF inside(QPointF(0, 0), QSizeF(size));
        const auto fits = [&] {
            for (const char *part : {"floatingField", "floatingConfirm", "floatingCancel", "floatingUnits"})
                if (!inside.contains(box(part)))
                    return false;
            return true;
        };
        QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("the field lies at %1,%2 %3x%4 in %5x%6")
                                             .arg(box("floatingField").x())
                                             .arg(box("floatingField").y())
                                             .arg(box("floatingField").width())
                                             .arg(box("floatingField").height())
                                             .arg(size.width())
                                             .arg(size.height())));

        window.typeInto(QStringLiteral("floatingField"), QStringLiteral("150"));
        QTest::keyClick(window.window(), Qt::Key_Return);
        QTRY_VERIFY(window.shows(QStringLiteral("toastCard")));
        QQuickItem *card = window.item(QStringLiteral("toastCard"));
        const QColor surface = card->property("color").value<QColor>();
        // A spot of bare card between its text and its lower edge, where the card lies once
        // it has settled.
        const auto shown = [&window, card] {
            const QPoint spot = card->mapToScene(QPointF(card->width() / 2, card->height() - 4)).toPoint();
            const QImage image = window.window()->grabWindow();
            return image.rect().contains(spot) ? image.pixelColor(spot).name() : QStringLiteral("outside");
        };
        QTRY_COMPARE(shown(), surface.name());
        QVERIFY(window.controller()->numericEdit());
    }
};

NIMBREL_TEST_CLASS(TestParameterEditors)
#include "tst_parameter_editors.moc"
