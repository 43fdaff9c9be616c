#include "parameter_list_fixture.h"
#include "parameter_metadata.h"
#include "test_suite.h"

using namespace fixtures;
using State = ParametersController::ContentState;

namespace {

// A vehicle that takes PARAM_REQUEST_LIST but leaves the answers to the test, so that the
// list arrives at the test's pace. `count` is what each value announces.
void holdTheListBack(FakeVehicle &vehicle)
{
    vehicle.setHandler([](const StoredFrame &frame) { return frame.msgid() == ParamRequestList::msgid; });
}

void sendSample(FakeVehicle &vehicle, int from, int to, int count)
{
    const QList<FakeVehicle::Parameter> sample = arduPlaneSample();
    for (int i = from; i < to; ++i)
        vehicle.send(paramValue(sample.at(i).name, sample.at(i).value, sample.at(i).type, count, i));
}

qsizetype listRequests(const FakeVehicle &vehicle)
{
    return vehicle.receivedOf<ParamRequestList>().size();
}

int shownRows(const StationWindow &window)
{
    return window.item(QStringLiteral("parametersList"))->property("count").toInt();
}

} // namespace

class TestParameterListPage : public QObject
{
    Q_OBJECT

private slots:
    // Opened with an empty cache and no link, the page says so and sends nothing; a
    // refresh once connected clears the failure, asks once for the list, is busy only
    // while the request goes out, and the rows then fill as the values arrive.
    void aRefreshWhileConnectedFillsTheListAsValuesArrive()
    {
        ParameterList list;
        FakeVehicle vehicle;
        holdTheListBack(vehicle);
        list.open();
        QCOMPARE(list.controller->error(), QStringLiteral("Please connect to device first"));
        QCOMPARE(list.controller->contentState(), State::error);
        QVERIFY(!list.controller->isLoading());
        QVERIFY(vehicle.received().empty());

        QVERIFY(list.connectTo(vehicle));
        QTRY_COMPARE(listRequests(vehicle), 1); // the station's own request after detection
        QCOMPARE(list.controller->contentState(), State::error);

        QList<bool> busy;
        connect(list.controller, &ParametersController::isLoadingChanged, this,
                [&busy, &list] { busy << list.controller->isLoading(); });
        list.controller->requestParameters();
        QCOMPARE(busy, (QList<bool>{true, false}));
        QCOMPARE(list.controller->error(), QString());
        QCOMPARE(list.controller->contentState(), State::empty);
        QTRY_COMPARE(listRequests(vehicle), 2);

        const int count = int(arduPlaneSample().size());
        for (int i = 0; i < count; ++i) {
            sendSample(vehicle, i, i + 1, count);
            QTRY_COMPARE(list.rows().count(), i + 1);
            QCOMPARE(list.controller->contentState(), State::list);
        }
        QCOMPARE(list.names().first(), QStringLiteral("FLTMODE_CH"));
        QCOMPARE(list.names().last(), QStringLiteral("SERVO1_FUNCTION"));
        QCOMPARE(listRequests(vehicle), 2);
    }

    // A refresh while not connected sends nothing and leaves the busy state alone.
    void aRefreshWithoutALinkSendsNothing()
    {
        ParameterList list;
        list.record()->updateParameter({.name = QStringLiteral("THR_MAX"), .value = 100});
        list.open();
        QCOMPARE(list.controller->contentState(), State::list);
        QSignalSpy loading(list.controller, &ParametersController::isLoadingChanged);
        list.controller->requestParameters();
        QCOMPARE(list.controller->contentState(), State::error);
        QCOMPARE(list.controller->error(), QStringLiteral("Please connect to device first"));
        QCOMPARE(loading.count(), 0);
    }

    // With the CRSF adapter selected, the adapter's failure replaces the list until a
    // refresh is started over MAVLink.
    void aRefreshOverCrsfShowsItsFailure()
    {
        ParameterList list;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        QVERIFY(list.connectTo(vehicle));
        QTRY_VERIFY(list.record()->parameterListComplete());
        list.open();
        QCOMPARE(list.rows().count(), int(arduPlaneSample().size()));

        QVERIFY(list.station.service->setAdapter(QStringLiteral("crsf")).ok());
        QString failure;
        list.station.service->requestParameters([&failure](const nimbrel::Result<void> &result) {
            failure = result ? QString() : result.error();
        });
        QVERIFY(!failure.isEmpty());
        list.controller->requestParameters();
        QCOMPARE(list.controller->contentState(), State::error);
        QCOMPARE(list.controller->error(), failure);
        QVERIFY(!list.controller->isLoading());

        QVERIFY(list.station.service->setAdapter(QStringLiteral("mavlink")).ok());
        list.controller->requestParameters();
        QCOMPARE(list.controller->contentState(), State::list);
    }

    // The aircraft's answer to a re-read changes the row where it stands.
    void theRowsFollowTheAircraft()
    {
        if (!ParameterMetadata::getMetadata(u"THR_MAX"))
            QSKIP("this build has no parameter documentation (see the README)");
        ParameterList list;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        QVERIFY(list.connectTo(vehicle));
        QTRY_VERIFY(list.record()->parameterListComplete());
        list.open();
        const int row = int(list.names().indexOf(QStringLiteral("THR_MAX")));
        QCOMPARE(roleText(list.rows(), row, ParameterListModel::ValueTextRole), QStringLiteral("100"));
        QCOMPARE(roleText(list.rows(), row, ParameterListModel::DescriptionRole),
                 ParameterMetadata::getMetadata(u"THR_MAX")->description());
        QSignalSpy inserted(&list.rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&list.rows(), &QAbstractItemModel::rowsRemoved);

        vehicle.send(paramValue(QStringLiteral("THR_MAX"), 80, kInt8, int(arduPlaneSample().size()), 3));
        QTRY_COMPARE(roleText(list.rows(), row, ParameterListModel::ValueTextRole), QStringLiteral("80"));
        QCOMPARE(list.names().indexOf(QStringLiteral("THR_MAX")), row);
        QCOMPARE(inserted.count() + removed.count(), 0);
    }

    // A parameter the aircraft never sends, however often it is asked for, leaves the list
    // incomplete: the page says how many came, once in a toast too, and a refresh asks again.
    void aListTheAircraftLeavesIncompleteSaysSo()
    {
        ParameterList list;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        vehicle.setLeftOut({QStringLiteral("RTL_ALTITUDE")});
        QSignalSpy toasts(UiUtil::instance(), &UiUtil::toastRequested);
        QVERIFY(list.connectTo(vehicle));
        list.open();
        QCOMPARE(list.controller->incompleteText(), QString());
        const QString text = QStringLiteral("13 of 14 parameters received");
        QTRY_COMPARE_WITH_TIMEOUT(list.controller->incompleteText(), text, nimbrel::test::kStateWaitMs);
        QVERIFY(!list.record()->parameterListComplete());
        QCOMPARE(list.record()->paramProgress(), 92);
        QCOMPARE(list.names().size(), 13);
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().at(2).toString(), text);
        // Three rounds asked for the missing index by index.
        int asked = 0;
        for (const ParamRequestRead &read : vehicle.receivedOf<ParamRequestRead>())
            asked += read.param_index == 12 ? 1 : 0;
        QCOMPARE(asked, 3);

        const qsizetype requests = vehicle.receivedOf<ParamRequestList>().size();
        list.controller->requestParameters();
        QCOMPARE(list.controller->incompleteText(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(list.controller->incompleteText(), text, nimbrel::test::kStateWaitMs);
        QCOMPARE(vehicle.receivedOf<ParamRequestList>().size(), requests + 1);
    }

    // The operator's way in: the menu opens the page before the list is complete, the rows
    // come in while it is open, and a dropped link empties it.
    void thePageFillsWhileTheListArrives()
    {
        StationWindow window;
        FakeVehicle vehicle;
        holdTheListBack(vehicle);
        QVERIFY(window.openParametersFromTheMenu());
        QVERIFY(window.shows(QStringLiteral("parametersError")));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("Please connect to device first")));
        QVERIFY(nimbrel::Router::instance()->back());

        QVERIFY(window.connectTo(vehicle));
        constexpr int kAnnounced = 1406; // ArduPlane's whole list: far from complete
        sendSample(vehicle, 0, 3, kAnnounced);
        QTRY_COMPARE(window.service()->telemetryData()->parameters().size(), 3);
        QVERIFY(!window.service()->telemetryData()->parameterListComplete());
        QVERIFY(window.openParametersFromTheMenu());
        QTRY_VERIFY(window.shows(QStringLiteral("parametersList")));
        QCOMPARE(shownRows(window), 3);
        sendSample(vehicle, 3, 6, kAnnounced);
        QTRY_COMPARE(shownRows(window), 6);
        QTRY_VERIFY(window.env.visibleTexts().contains(QStringLiteral("THR_MIN")));

        // What the aircraft last said stays on the page when the link ends; the operator's
        // next connection clears it.
        window.connection()->disconnect();
        QTRY_VERIFY(!window.connection()->connectionState()->isConnected());
        QCOMPARE(shownRows(window), 6);
        window.service()->clearData();
        QTRY_VERIFY(window.shows(QStringLiteral("parametersEmpty")));
        QCOMPARE(shownRows(window), 0);
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("No parameters")));
    }

    // Offline, the failure carries the way to the connection page.
    void theOfflinePageOpensTheConnectionPage()
    {
        StationWindow window;
        QVERIFY(window.openParametersFromTheMenu());
        QVERIFY(window.shows(QStringLiteral("parametersError")));
        QVERIFY(window.controller()->offline());
        QVERIFY(window.shows(QStringLiteral("parametersOpenConnection")));
        QVERIFY(window.tap(QStringLiteral("parametersOpenConnection")));
        QTRY_COMPARE(nimbrel::Router::instance()->current(), QStringLiteral("/settings/connection"));
    }

    // A link made while the page is open fills it with the list the station asks for.
    void aLinkMadeWhileOpenFillsTheOfflinePage()
    {
        StationWindow window;
        QVERIFY(window.openParametersFromTheMenu());
        QVERIFY(window.shows(QStringLiteral("parametersError")));
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        QVERIFY(window.connectTo(vehicle));
        QTRY_VERIFY(window.shows(QStringLiteral("parametersList")));
        QVERIFY(!window.controller()->offline());
        QVERIFY(window.controller()->error().isEmpty());
    }

    // A failure other than the missing link offers no connection page.
    void aFailureWithALinkOffersNoConnectionPage()
    {
        StationWindow window;
        FakeVehicle vehicle;
        holdTheListBack(vehicle);
        QVERIFY(window.connectTo(vehicle));
        QVERIFY(window.openParametersFromTheMenu());
        QVERIFY(window.service()->setAdapter(QStringLiteral("crsf")).ok());
        window.controller()->requestParameters();
        QTRY_VERIFY(window.shows(QStringLiteral("parametersError")));
        QVERIFY(!window.controller()->offline());
        QVERIFY(!window.shows(QStringLiteral("parametersOpenConnection")));
    }

    // A new search shows its first matches: the list starts again at its top, and the
    // matches stay in cache order.
    void aNewSearchStartsAtTheTop()
    {
        StationWindow window;
        TelemetryData *record = window.service()->telemetryData();
        for (int i = 0; i < 600; ++i)
            record->updateParameter({.name = QStringLiteral("PARAM_%1").arg(i, 3, 10, QLatin1Char('0')), .value = double(i)});
        QVERIFY(window.openParametersFromTheMenu());
        QTRY_COMPARE(shownRows(window), 600);
        QQuickItem *list = window.item(QStringLiteral("parametersList"));
        QVERIFY(QMetaObject::invokeMethod(list, "positionViewAtEnd"));
        QTRY_VERIFY(list->property("contentY").toDouble() > list->property("originY").toDouble() + 1000);

        window.typeInto(QStringLiteral("parametersSearch"), QStringLiteral("param_5"));
        QTRY_COMPARE(shownRows(window), 100);
        QTRY_COMPARE(list->property("contentY").toDouble(), list->property("originY").toDouble());
        QCOMPARE(rowNames(*window.controller()->filteredParameters()).first(), QStringLiteral("PARAM_500"));
        QTRY_VERIFY(window.env.visibleTexts().contains(QStringLiteral("PARAM_500")));
    }

    // With the whole list held: every row, the documentation's labels, the search as
    // typed and the notice when nothing matches.
    void thePageSearchesACompleteList()
    {
        StationWindow window;
        FakeVehicle vehicle;
        vehicle.setParameters(arduPlaneSample());
        QVERIFY(window.connectTo(vehicle));
        QTRY_VERIFY(window.service()->telemetryData()->parameterListComplete());
        QVERIFY(window.openParametersFromTheMenu());
        QTRY_COMPARE(shownRows(window), int(arduPlaneSample().size()));
        QTRY_VERIFY(window.env.visibleTexts().contains(QStringLiteral("FLTMODE1")));
        const QStringList texts = window.env.visibleTexts();
        if (ParameterMetadata::getMetadata(u"FLTMODE1")) {
            QVERIFY(texts.contains(QStringLiteral("Channel 8")));
            QVERIFY(texts.contains(QStringLiteral("Auto")));
            QVERIFY(texts.contains(QStringLiteral("percent")));
        }

        window.typeInto(QStringLiteral("parametersSearch"), QStringLiteral("thr_m"));
        QCOMPARE(window.controller()->searchText(), QStringLiteral("thr_m"));
        QTRY_COMPARE(shownRows(window), 2);
        QCOMPARE(rowNames(*window.controller()->filteredParameters()),
                 (QStringList{QStringLiteral("THR_MAX"), QStringLiteral("THR_MIN")}));

        window.typeInto(QStringLiteral("parametersSearch"), QStringLiteral("zzz"));
        QTRY_VERIFY(window.shows(QStringLiteral("parametersNoResults")));
        QVERIFY(!window.shows(QStringLiteral("parametersList")));
        QVERIFY(window.env.visibleTexts().contains(QStringLiteral("No matching parameters")));
    }
};

NIMBREL_TEST_CLASS(TestParameterListPage)
#include "tst_parameter_list_page.moc"
