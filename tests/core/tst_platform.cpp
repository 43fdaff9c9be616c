/*
 * Tests the platform layer beneath the pages: number text and typed-number reading, the notify
 * policies of observables and how they appear to script, writing a property by name, the
 * Registry's life cycle, the Router's page stack, and the USB plugin's call over a method channel.
 * init resets the Registry, the Router and the shared steps log before each test, so each test
 * starts with no registrations and an empty stack. Registry and Router meet through route
 * bindings: a page's binding registers objects that the page then owns, and ProbeController's log
 * lets the tests compare the exact order of init, close and deletion.
 */
#include "app_enums.h"
#include "method_channel.h"
#include "number_input.h"
#include "number_text.h"
#include "observable.h"
#include "registry.h"
#include "router.h"
#include "usb_plugin.h"
#include "write_property.h"

#include <QJSEngine>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

using nimbrel::Notify;
using nimbrel::Observable;
using nimbrel::Registry;
using nimbrel::Router;

namespace {

// A controller that records its registry steps.
class ProbeController : public QObject
{
    Q_OBJECT
public:
    // Static, so every probe appends to one log that the tests compare whole; init clears it.
    static inline QStringList steps;
    explicit ProbeController(QString name) : m_name(std::move(name)) {}
    // Logging in the destructor shows the moment the registry or router really deletes an object,
    // as opposed to closing it.
    ~ProbeController() override { steps << m_name + ":deleted"; }
    // The expected logs show the registry calling onInit on registration and onClose on removal,
    // before deletion.
    void onInit() { steps << m_name + ":init"; }
    void onClose() { steps << m_name + ":close"; }

private:
    QString m_name;
};

class PermanentService : public QObject
{
    Q_OBJECT
public:
    // Counts calls, to prove that a refused duplicate does not run init a second time.
    void onInit() { ++inits; }
    int inits = 0;
};

// A second type, so that the /b page's registration sits beside /a's ProbeController instead of
// replacing it.
class OtherController : public ProbeController
{
    Q_OBJECT
public:
    OtherController() : ProbeController(QStringLiteral("other")) {}
};

// Observables of each kind, the setters named unlike their properties.
class Gauge : public QObject
{
    Q_OBJECT
    NIMBREL_OBSERVABLE(int, level, updateLevel, 0)
    NIMBREL_OBSERVABLE_P(OnChange, AppEnums::MapSource, source, chooseSource, AppEnums::MapSource::google)
    NIMBREL_OBSERVABLE(QVariant, detail, updateDetail)
    NIMBREL_OBSERVABLE_RO_P(OnChange, QString, label, setLabel)
};

// Every route shows View.qml, which is the view expected once an unnamed view is closed.
nimbrel::RouteEntry route(const QString &path, std::function<void()> binding = nullptr,
                          QList<nimbrel::RouteEntry> children = {})
{
    nimbrel::RouteEntry entry;
    entry.path = path;
    entry.view = QStringLiteral("View.qml");
    entry.binding = std::move(binding);
    entry.children = std::move(children);
    return entry;
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before each test, so routes, registrations and pages from one test never reach the
        // next.
        Registry::reset();
        Router::instance()->reset();
        ProbeController::steps.clear();
    }

    void shortestNumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Whole numbers keep a ".0". The rows show that 1e20 is written in full while 1e21
        // switches to an exponent, and that 1e-7 takes an exponent while 0.000001 does not.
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

    // Parameters travel as floats: their text is the float's shortest, not the widened double's.
    void shortestReal32NumberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // double(0.1f) is really 0.100000001490116..., yet it prints as "0.1". 4294967296 is 2^32,
        // which a float holds exactly; 16777217 is 2^24+1, which no float holds, and it prints as
        // the plain double.
        QTest::newRow("tenth") << double(0.1f) << "0.1";
        QTest::newRow("typed with one decimal") << double(1.85f) << "1.85";
        QTest::newRow("tiny") << double(0.00001f) << "0.00001";
        QTest::newRow("whole") << 100.0 << "100.0";
        QTest::newRow("int32 low end") << -2147483648.0 << "-2147483648.0";
        QTest::newRow("whole beyond the float's digits") << 4294967296.0 << "4294967296.0";
        QTest::newRow("largest float") << double(3.4e38f) << "3.4e+38";
        QTest::newRow("no float holds it") << 16777217.0 << "16777217.0";
        QTest::newRow("a double's tenth") << 0.1 << "0.1";
        QTest::newRow("nan") << qQNaN() << "NaN";
        QTest::newRow("infinity") << qInf() << "Infinity";
    }
    void shortestReal32NumberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(nimbrel::NumberText::shortestReal32(value), text);
    }

    // Every number an operator types goes through one reader: what it refuses never
    // reaches an aircraft or a setting.
    void numberInput_data()
    {
        using nimbrel::NumberInput::Magnitude;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Magnitude>("magnitude");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("number");
        // The reader accepts an optional sign, a leading or trailing point, an exponent and white
        // space around the number. It refuses separators, decimal commas, inner spaces, hex, words
        // for infinity or NaN, non-ASCII digits, and any value beyond the range of the chosen
        // magnitude.
        QTest::newRow("whole") << "150" << Magnitude::real32 << true << 150.0;
        QTest::newRow("fraction") << "0.22335722" << Magnitude::real32 << true << 0.22335722;
        QTest::newRow("signs") << "-12.5" << Magnitude::real32 << true << -12.5;
        QTest::newRow("plus sign") << "+3" << Magnitude::real32 << true << 3.0;
        QTest::newRow("leading point") << ".5" << Magnitude::real32 << true << 0.5;
        QTest::newRow("trailing point") << "5." << Magnitude::real32 << true << 5.0;
        QTest::newRow("exponent") << "1e-4" << Magnitude::real32 << true << 0.0001;
        QTest::newRow("signed exponent") << "-2.5E+3" << Magnitude::real32 << true << -2500.0;
        QTest::newRow("white space around") << "  42 \t" << Magnitude::real32 << true << 42.0;
        QTest::newRow("minus zero") << "-0" << Magnitude::real32 << true << 0.0;
        // Just under the float's largest value, about 3.4028235e38, so it is accepted; 1e39 is
        // over it and refused.
        QTest::newRow("largest float") << "3.4028234e38" << Magnitude::real32 << true << 3.4028234e38;
        QTest::newRow("beyond a float, as a double") << "1e300" << Magnitude::real64 << true << 1e300;
        QTest::newRow("group separator") << "1,500" << Magnitude::real32 << false << 0.0;
        QTest::newRow("decimal comma") << "0,500" << Magnitude::real32 << false << 0.0;
        QTest::newRow("grouped fraction") << "12,345.5" << Magnitude::real32 << false << 0.0;
        QTest::newRow("space inside") << "1 500" << Magnitude::real32 << false << 0.0;
        QTest::newRow("hex") << "0x10" << Magnitude::real32 << false << 0.0;
        QTest::newRow("inf") << "inf" << Magnitude::real64 << false << 0.0;
        QTest::newRow("negative infinity") << "-Infinity" << Magnitude::real64 << false << 0.0;
        QTest::newRow("nan") << "nan" << Magnitude::real64 << false << 0.0;
        QTest::newRow("letters") << "abc" << Magnitude::real32 << false << 0.0;
        QTest::newRow("trailing letters") << "12abc" << Magnitude::real32 << false << 0.0;
        QTest::newRow("empty") << "" << Magnitude::real32 << false << 0.0;
        QTest::newRow("only a sign") << "-" << Magnitude::real32 << false << 0.0;
        QTest::newRow("only a point") << "." << Magnitude::real32 << false << 0.0;
        QTest::newRow("bare exponent") << "e5" << Magnitude::real32 << false << 0.0;
        QTest::newRow("two signs") << "--5" << Magnitude::real32 << false << 0.0;
        QTest::newRow("beyond a float") << "1e39" << Magnitude::real32 << false << 0.0;
        QTest::newRow("beyond a double") << "1e309" << Magnitude::real64 << false << 0.0;
        QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0665") << Magnitude::real32 << false << 0.0;
    }
    void numberInput()
    {
        QFETCH(QString, text);
        QFETCH(nimbrel::NumberInput::Magnitude, magnitude);
        QFETCH(bool, taken);
        QFETCH(double, number);
        const std::optional<double> read = nimbrel::NumberInput::read(text, magnitude);
        QCOMPARE(read.has_value(), taken);
        if (taken) {
            QCOMPARE(*read, number);
            // QCOMPARE treats -0.0 and 0.0 as equal, so the sign bit is checked separately: "-0"
            // must come back as plain zero.
            if (number == 0)
                QVERIFY(!std::signbit(*read));
        }
    }

    void fixedNumberText()
    {
        // The rows show rounding to the given number of decimals: -0.05 gives "-0.1" and keeps its
        // sign, and 3 is padded to "3.00".
        QCOMPARE(nimbrel::NumberText::fixed(12.345, 1), QStringLiteral("12.3"));
        QCOMPARE(nimbrel::NumberText::fixed(-0.05, 1), QStringLiteral("-0.1"));
        QCOMPARE(nimbrel::NumberText::fixed(3, 2), QStringLiteral("3.00"));
    }

    void observableNotifiesByPolicy()
    {
        // With the default policy the first assignment notifies even when the value is equal;
        // after that, only a change notifies.
        Observable<int> first(5);
        QVERIFY2(first.assign(5), "the first assignment notifies even when equal");
        QVERIFY(!first.assign(5));
        QVERIFY(first.assign(6));

        Observable<int, Notify::OnChange> changeOnly(5);
        QVERIFY(!changeOnly.assign(5));
        QVERIFY(changeOnly.assign(7));

        Observable<int, Notify::Always> always(1);
        QVERIFY(always.assign(1));
        QVERIFY(always.assign(1));

        // Under OnChange, assigning NaN to NaN counts as no change.
        Observable<double, Notify::OnChange> nan(qQNaN());
        QVERIFY2(!nan.assign(qQNaN()), "NaN equals NaN");
        QVERIFY(nan.assign(1.0));
    }

    // Views can neither write an observable nor call its setter, nor the twin that
    // writing by name goes through; C++ can.
    void observablesAreReadOnlyToViews()
    {
        Gauge gauge;
        QJSEngine engine;
        // C++ ownership stops the engine from deleting a stack object when it is collected or
        // destroyed.
        QJSEngine::setObjectOwnership(&gauge, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("gauge"), engine.newQObject(&gauge));
        QVERIFY(!gauge.metaObject()->property(gauge.metaObject()->indexOfProperty("level")).isWritable());
        // The result of this assignment is not checked; only the read of level() afterwards shows
        // that the write did not take.
        engine.evaluate(QStringLiteral("gauge.level = 7"));
        QVERIFY(engine.evaluate(QStringLiteral("gauge.updateLevel(7)")).isError());
        QVERIFY(engine.evaluate(QStringLiteral("gauge._write_updateLevel(7)")).isError());
        QCOMPARE(gauge.level(), 0);
        QSignalSpy changed(&gauge, &Gauge::levelChanged);
        // From C++ the setter returns the new value and emits the change signal once.
        QCOMPARE(gauge.updateLevel(7), 7);
        QCOMPARE(changed.size(), 1);
    }

    void writePropertyGoesThroughTheSetter_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("a number") << QByteArray("level") << QVariant(3) << true << QVariant(3);
        // A real with a whole value converts to the integer 4; a list cannot convert, so it is
        // refused and level stays at 0.
        QTest::newRow("a real for a number") << QByteArray("level") << QVariant(4.0) << true << QVariant(4);
        QTest::newRow("a list for a number") << QByteArray("level") << QVariant(QStringList{"x"}) << false
                                             << QVariant(0);
        // The number converts to the enumerator whose value is 0, which differs from the declared
        // default.
        QTest::newRow("an enumeration by number")
            << QByteArray("source") << QVariant(0) << true << QVariant::fromValue(AppEnums::MapSource::tianditu);
        QTest::newRow("any value as it is") << QByteArray("detail") << QVariant(QVariantMap{{"id", 1}}) << true
                                            << QVariant(QVariantMap{{"id", 1}});
        // label has a setter that only its owner can call, so a write by name is refused and the
        // label stays empty.
        QTest::newRow("the owner's own") << QByteArray("label") << QVariant(QStringLiteral("x")) << false
                                         << QVariant(QString());
        QTest::newRow("no such property") << QByteArray("width") << QVariant(1) << false << QVariant();
    }
    void writePropertyGoesThroughTheSetter()
    {
        QFETCH(QByteArray, name);
        QFETCH(QVariant, value);
        Gauge gauge;
        // The check differs from the write: level accepts writes by name, yet the list row is
        // still refused, because of its value.
        QCOMPARE(nimbrel::canWriteProperty(&gauge, name.constData()), name != "label" && name != "width");
        // QTEST compares with the row's "written" column without a QFETCH.
        QTEST(nimbrel::writeProperty(&gauge, name.constData(), value), "written");
        QTEST(gauge.property(name.constData()), "read");
    }

    void registryKeepsTheFirstInstanceAndRunsInitOnce()
    {
        auto *service = new PermanentService;
        // put returns the instance that holds the type's entry; for a second put of the same type
        // that is the first instance, and the newcomer is deleted.
        QCOMPARE(Registry::put(service, {.permanent = true}), service);
        auto *second = new PermanentService;
        QPointer<PermanentService> watch(second);
        QCOMPARE(Registry::put(second), service);
        QVERIFY2(watch.isNull(), "a refused duplicate is disposed");
        QCOMPARE(service->inits, 1);
        QCOMPARE(Registry::find<PermanentService>(), service);
    }

    void registryCreatesLazyEntriesOnFirstLookup()
    {
        // lazyPut only stores the factory, so nothing is built or initialised until the first
        // find; later finds return the same object.
        Registry::lazyPut<ProbeController>([] { return new ProbeController(QStringLiteral("lazy")); });
        QVERIFY(Registry::isRegistered<ProbeController>());
        QVERIFY(ProbeController::steps.isEmpty());
        auto *controller = Registry::find<ProbeController>();
        QVERIFY(controller);
        QCOMPARE(Registry::find<ProbeController>(), controller);
        QCOMPARE(ProbeController::steps, QStringList{QStringLiteral("lazy:init")});
        // remove closes the object and then deletes it, in that order.
        Registry::remove<ProbeController>();
        QCOMPARE(ProbeController::steps,
                 (QStringList{QStringLiteral("lazy:init"), QStringLiteral("lazy:close"), QStringLiteral("lazy:deleted")}));
        QVERIFY(!Registry::isRegistered<ProbeController>());
    }

    void registryExternalObjectsAreNotDeleted()
    {
        PermanentService outside;
        // External ownership lets reset drop the entry without deleting the object; deleting this
        // stack object would destroy it twice.
        Registry::put(&outside, {.ownership = Registry::Ownership::External});
        Registry::reset();
        QVERIFY(!Registry::isRegistered<PermanentService>());
    }

    void routeBindingsLiveAsLongAsTheirPage()
    {
        auto *router = Router::instance();
        // Pushing /page runs its binding, so the lazy controller belongs to that page and goes
        // when the page is popped, while the permanent service stays.
        router->setRoutes({route(QStringLiteral("/home")),
                           route(QStringLiteral("/page"), [] {
                               Registry::lazyPut<ProbeController>([] { return new ProbeController(QStringLiteral("page")); });
                               Registry::put(new PermanentService, {.permanent = true});
                           })});
        QVERIFY(router->push(QStringLiteral("/home")));
        QVERIFY(router->push(QStringLiteral("/page")));
        QVERIFY(Registry::find<ProbeController>());
        QVERIFY(router->back());
        QCOMPARE(ProbeController::steps,
                 (QStringList{QStringLiteral("page:init"), QStringLiteral("page:close"), QStringLiteral("page:deleted")}));
        QVERIFY2(Registry::isRegistered<PermanentService>(), "a permanent registration outlives its page");
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
        QVERIFY2(!router->back(), "the first page is never closed");
    }

    // With a window, a page's objects outlive its removal from the window: the view's
    // bindings may still read them until the view itself is gone, on the event loop.
    void aLeavingPagesObjectsGoAfterItsView()
    {
        auto *router = Router::instance();
        router->setRoutes({route(QStringLiteral("/home")),
                           route(QStringLiteral("/page"), [] { Registry::put(new ProbeController(QStringLiteral("page"))); })});
        // With a view attached, back() only closes the page's objects; their deletion waits for
        // pageRemoved and then for the deferred-delete events.
        router->attachView();
        router->push(QStringLiteral("/home"));
        router->push(QStringLiteral("/page"));
        const int pageId = router->topPageId();
        QVERIFY(router->back());
        QCOMPARE(ProbeController::steps, (QStringList{QStringLiteral("page:init"), QStringLiteral("page:close")}));
        router->pageRemoved(pageId);
        QVERIFY2(!ProbeController::steps.contains(QStringLiteral("page:deleted")), "still there for the view's last bindings");
        // Processes deleteLater requests at once, standing in for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ProbeController::steps.last(), QStringLiteral("page:deleted"));
    }

    void childRoutesJoinWithOneSlash()
    {
        auto *router = Router::instance();
        // The parent path "/fc_calibration/" keeps its trailing slash, but its child joins as
        // "/fc_calibration/rc" with a single slash.
        router->setRoutes({route(QStringLiteral("/settings"), nullptr, {route(QStringLiteral("/connection"))}),
                           route(QStringLiteral("/fc_calibration/"), nullptr, {route(QStringLiteral("/rc"))})});
        QCOMPARE(router->routePaths(),
                 (QStringList{QStringLiteral("/settings"), QStringLiteral("/settings/connection"),
                              QStringLiteral("/fc_calibration/"), QStringLiteral("/fc_calibration/rc")}));
        QVERIFY(!router->push(QStringLiteral("/nowhere")));
    }

    void replaceAllClosesEveryPageBeforeTheNewOneBinds()
    {
        auto *router = Router::instance();
        router->setRoutes({route(QStringLiteral("/a"),
                                 [] { Registry::put(new ProbeController(QStringLiteral("a"))); }),
                           route(QStringLiteral("/b"), [] { Registry::put(new OtherController); })});
        router->push(QStringLiteral("/a"));
        router->push(QStringLiteral("/b"));
        // The expected log shows pages closing from the top down, /b's objects first and then
        // /a's, before /a binds again with a new init.
        QVERIFY(router->replaceAll(QStringLiteral("/a")));
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/a")});
        QCOMPARE(ProbeController::steps,
                 (QStringList{QStringLiteral("a:init"), QStringLiteral("other:init"), QStringLiteral("other:close"),
                              QStringLiteral("other:deleted"), QStringLiteral("a:close"), QStringLiteral("a:deleted"),
                              QStringLiteral("a:init")}));
    }

    void pagesCloseThemselvesOnlyWhenOnTop()
    {
        auto *router = Router::instance();
        auto refusing = route(QStringLiteral("/gate"));
        // refusesBack blocks the operator's back action (requestBack), while the plain back()
        // still pops the page.
        refusing.refusesBack = true;
        router->setRoutes({route(QStringLiteral("/home")), route(QStringLiteral("/a")), refusing});
        router->push(QStringLiteral("/home"));
        QVariant result;
        router->push(QStringLiteral("/a"), {}, [&](const QVariant &value) { result = value; });
        const int aId = router->topPageId();
        router->push(QStringLiteral("/gate"));
        QVERIFY2(!router->requestBack(), "the gate refuses the back action");
        QVERIFY2(!router->closePage(aId), "a page below the top stays");
        QVERIFY(router->back());
        // closePage acts only on the top page; once the gate is popped, /a is on top and its
        // result 42 reaches the callback given to push.
        QVERIFY(router->closePage(aId, 42));
        QCOMPARE(result, QVariant(42));
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
    }

    // A view pushed without a name: the window is handed the view and its properties, no
    // binding runs, and it closes like a named page, with its result.
    void aViewPushedWithoutANameIsAPageLikeAnother()
    {
        auto *router = Router::instance();
        router->setRoutes({route(QStringLiteral("/home")),
                           route(QStringLiteral("/page"), [] { Registry::put(new ProbeController(QStringLiteral("page"))); })});
        router->push(QStringLiteral("/home"));
        QSignalSpy pushed(router, &Router::pagePushed);
        QVariant result;
        router->pushView(QStringLiteral("pages/x/XView.qml"), {{QStringLiteral("title"), QStringLiteral("x")}},
                         [&](const QVariant &value) { result = value; });
        // An unnamed view shows as an empty string in the stack and in current(), while
        // currentView() gives its file.
        QCOMPARE(router->stack(), (QStringList{QStringLiteral("/home"), QString()}));
        QCOMPARE(router->current(), QString());
        QCOMPARE(router->currentView(), QStringLiteral("pages/x/XView.qml"));
        QCOMPARE(pushed.count(), 1);
        // In the pagePushed signal, argument 1 is the view's URL and argument 2 its properties, to
        // which the router adds the page id.
        QCOMPARE(pushed.at(0).at(1).toUrl(), QUrl(QStringLiteral("pages/x/XView.qml")));
        const QVariantMap properties = pushed.at(0).at(2).toMap();
        QCOMPARE(properties.value(QStringLiteral("title")), QVariant(QStringLiteral("x")));
        QCOMPARE(properties.value(QStringLiteral("pageId")), QVariant(router->topPageId()));
        QVERIFY(ProbeController::steps.isEmpty());

        // A named page above it keeps its binding's objects to itself.
        QVERIFY(router->push(QStringLiteral("/page")));
        QVERIFY(router->back());
        // The three entries are page:init, page:close and page:deleted, all from the named page;
        // the unnamed view below it ran no binding.
        QCOMPARE(ProbeController::steps.size(), 3);
        QCOMPARE(router->currentView(), QStringLiteral("pages/x/XView.qml"));
        QVERIFY(router->closePage(router->topPageId(), 7));
        QCOMPARE(result, QVariant(7));
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
        // Once the unnamed view closes, the view is /home's again.
        QCOMPARE(router->currentView(), QStringLiteral("View.qml"));

        router->pushView(QStringLiteral("pages/x/XView.qml"));
        QVERIFY2(router->requestBack(), "the operator's back action closes it");
        QCOMPARE(router->stack(), QStringList{QStringLiteral("/home")});
    }

    // A page built from a route entry outside the table runs its binding like a named
    // one. A replacement made later, outside that binding, takes the replaced entry's page
    // and closes with it; the replaced object goes only on the event loop, as it may be
    // the very caller.
    void aReplacementKeepsTheReplacedEntrysPage()
    {
        auto *router = Router::instance();
        router->setRoutes({route(QStringLiteral("/home"))});
        router->push(QStringLiteral("/home"));
        QVariant result;
        // A route entry with an empty path, pushed with the argument 5 and a result callback; the
        // binding's registration belongs to the new page.
        router->push(route(QString(), [] { Registry::put(new ProbeController(QStringLiteral("first"))); }), 5,
                     [&](const QVariant &value) { result = value; });
        QCOMPARE(router->argument(), QVariant(5));
        const int page = router->topPageId();
        QCOMPARE(Registry::ownerOf<ProbeController>(), page);
        QPointer<ProbeController> first = Registry::find<ProbeController>();

        // replace closes the old object at once but defers its deletion; the new object takes over
        // the old one's page.
        auto *second = Registry::replace(new ProbeController(QStringLiteral("second")));
        QCOMPARE(Registry::find<ProbeController>(), second);
        QCOMPARE(Registry::ownerOf<ProbeController>(), page);
        QCOMPARE(ProbeController::steps, (QStringList{QStringLiteral("first:init"), QStringLiteral("first:close"),
                                                      QStringLiteral("second:init")}));
        QVERIFY2(first, "still there for the rest of the turn");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        QVERIFY(router->closePage(page, 9));
        QCOMPARE(result, QVariant(9));
        // mid(4) skips first:init, first:close, second:init and the first:deleted added by the
        // deferred delete, leaving the steps of closing the page.
        QCOMPARE(ProbeController::steps.mid(4),
                 (QStringList{QStringLiteral("second:close"), QStringLiteral("second:deleted")}));
        QVERIFY(!Registry::isRegistered<ProbeController>());
        // An unregistered type reports 0 as its owner.
        QCOMPARE(Registry::ownerOf<ProbeController>(), 0);
    }

    void usbDeviceCount_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("nativeError");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::newRow("count") << QVariant(3) << QString() << true << QString();
        // The rows show the two error formats: a native error puts its message after a fixed
        // prefix, and an answer that is not an integer is quoted after another.
        QTest::newRow("native error") << QVariant() << "no USB service" << false
                                      << "获取 USB 设备数量失败: no USB service";
        QTest::newRow("not an integer") << QVariant(QStringLiteral("three")) << QString() << false
                                        << "USB 设备数量不是整数: three";
    }
    void usbDeviceCount()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, nativeError);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QString calledMethod;
        // The handler stands in for the native side of the USB channel and records which method
        // was called.
        nimbrel::MethodChannel::setHandler(UsbPlugin::channelName,
                                           [&](const QString &method, const QVariant &) -> nimbrel::MethodChannel::Answer {
            calledMethod = method;
            if (!nativeError.isEmpty())
                return nimbrel::MethodChannel::Answer(nimbrel::MethodChannel::NativeError{QString(), nativeError});
            return nimbrel::MethodChannel::Answer(answer);
        });
        std::optional<nimbrel::Result<int>> received;
        UsbPlugin::getUsbDeviceCount(this, [&](const nimbrel::Result<int> &count) { received = count; });
        QVERIFY2(!received, "the answer arrives later, on the event loop");
        QTRY_VERIFY(received.has_value());
        QCOMPARE(calledMethod, QStringLiteral("getUsbDeviceCount"));
        QCOMPARE(received->ok(), ok);
        if (ok)
            QCOMPARE(received->value(), 3);
        else
            QCOMPARE(received->error(), text);
        // Removes the handler so that later tests see no native side.
        nimbrel::MethodChannel::setHandler(UsbPlugin::channelName, nullptr);
    }

    void usbWithoutNativeSideFails()
    {
        std::optional<nimbrel::Result<int>> received;
        UsbPlugin::getUsbDeviceCount(this, [&](const nimbrel::Result<int> &count) { received = count; });
        QTRY_VERIFY(received.has_value());
        // With no handler set, the result carries the code "missing" and an error that names the
        // channel.
        QCOMPARE(received->code(), QStringLiteral("missing"));
        QVERIFY(received->error().contains(QStringLiteral("com.tarvek.nimbrel/usb")));
    }
};

// QTEST_MAIN creates the application object that the event loop, the deferred deletes and the QTRY
// waits rely on, then runs the slots.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
