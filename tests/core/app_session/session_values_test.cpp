// The session's values without storage or network: the access profile and
// the sign-in wire models under the lenient JSON rules, the naming rules, the
// access getters of a snapshot, and text forms that never show a secret.

#include "core/app_session/application/app_session_state.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/authenticate/application/auth_state.h"
#include "features/authenticate/data/sign_in_models.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// Json::parse throws on malformed text, so a typo in a fixture ends the test with an exception
// instead of passing a null value on to the decoder.
Json parse(const char* text) { return Json::parse(text); }

// Holds the keys a tenant needs in order to decode, and leaves out the logo, departments,
// solutions and function type so that their defaults can be checked. Each call builds a new value,
// which a test may change without affecting another.
Json tenantJson()
{
    return parse(R"({"domain":"acme.sa","user_id":3,"id":"acme","company_name":{"en":"Acme","ar":"أكمي"},
        "company_domain":"acme.example","secondary_color":"#1","primary_color":"#2","gradient_start_color":"#3",
        "gradient_end_color":"#4","permissions":["scan codes"]})");
}

// Takes the flag as Json rather than bool, because the cases feed it numbers, text and a real
// boolean.
Json locationJson(const Json& isActive)
{
    Json location = parse(R"({"id":7,"name_ar":"فرع","name_en":"Branch","telephone":"+966","code":"B"})");
    location["is_active"] = isActive;
    return location;
}

// ---- access profile ----

TEST(SessionValues, TheAccessProfileDecodesLeniently)
{
    // With nothing but a key, the label becomes an empty object and the features equal a
    // default-built value; neither is an error.
    const FunctionTypeOption bare = FunctionTypeOption::fromMap(parse(R"({"key":"driver"})"));
    EXPECT_EQ(bare.key, QStringLiteral("driver"));
    EXPECT_TRUE(bare.label.is_object() && bare.label.empty());
    EXPECT_EQ(bare.features, FunctionTypeFeatures{});
    // Unset switches are written as explicit nulls, not left out. The size check catches a ninth
    // key that the loop would not notice.
    const Json features = bare.toMap().at("features");
    for (const char* key : {"has_pin_code", "allow_order_delivery", "pos_enabled", "inventory_handling",
                            "allow_source_location", "allow_fulfilling_order", "available_shipping_methods",
                            "on_site_delivery_visibility"}) {
        EXPECT_TRUE(features.contains(key) && features.at(key).is_null()) << key;
    }
    EXPECT_EQ(features.size(), 8U);

    EXPECT_EQ(ShippingMethodsAvailability::fromMap(Json::object()), ShippingMethodsAvailability{});
    // Lenient booleans: the number 1 and the text "true" are true, while other text such as "yes"
    // becomes false rather than staying unset or throwing. Of the shipping methods only
    // home_delivery is given, so the middle value is true and the two absent ones compare equal to
    // false.
    const FunctionTypeFeatures switches = FunctionTypeFeatures::fromMap(
        parse(R"({"pos_enabled":1,"allow_order_delivery":"true","allow_fulfilling_order":"yes",
                  "available_shipping_methods":{"home_delivery":true}})"));
    EXPECT_EQ(switches.posEnabled, true);
    EXPECT_EQ(switches.allowOrderDelivery, true);
    EXPECT_EQ(switches.allowFulfillingOrder, false);
    EXPECT_EQ(switches.availableShippingMethods, (ShippingMethodsAvailability{false, true, false}));

    // a and b are decoded separately, so they are equal only if the comparison goes by content,
    // nested features included. Equal values must also give equal hashes, or Qt's hash containers
    // would miss them. c differs in a single nested switch, which is enough to make it unequal.
    const FunctionTypeOption a = FunctionTypeOption::fromMap(parse(R"({"key":"k","label":{"en":"L"},"features":{"pos_enabled":true}})"));
    const FunctionTypeOption b = FunctionTypeOption::fromMap(parse(R"({"key":"k","label":{"en":"L"},"features":{"pos_enabled":true}})"));
    const FunctionTypeOption c = FunctionTypeOption::fromMap(parse(R"({"key":"k","label":{"en":"L"},"features":{"pos_enabled":false}})"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, c);

    // Leniency stops at the key: a missing one and a null one both throw. Features of the wrong
    // shape, here an array, throw as well, whereas a missing solution name just becomes empty.
    EXPECT_THROW(TenantSolution::fromMap(parse(R"({"name":{"en":"POS"}})")), JsonMappingException);
    EXPECT_THROW(TenantSolution::fromMap(parse(R"({"key":null})")), JsonMappingException);
    EXPECT_THROW(FunctionTypeOption::fromMap(parse(R"({"key":"k","features":[1]})")), JsonMappingException);
    EXPECT_TRUE(TenantSolution::fromMap(parse(R"({"key":"pos"})")).name.empty());
}

// ---- sign-in answer ----

TEST(SessionValues, TenantsOfTheSignInAnswerDecodeByTheMappingRules)
{
    // A numeric id is accepted and turned into text, so 12 becomes "12".
    Json numericId = tenantJson();
    numericId["id"] = 12;
    EXPECT_EQ(TenantModel::fromMap(numericId).toEntity().id, QStringLiteral("12"));

    const TenantEntity plain = TenantModel::fromMap(tenantJson()).toEntity();
    EXPECT_EQ(plain.logoSquarePath, defaultSquareLogoUrl());
    EXPECT_TRUE(plain.departments.empty());
    EXPECT_TRUE(plain.solutions.empty());
    EXPECT_FALSE(plain.functionType.has_value());
    // A null logo is handled like a missing one; both end in the default address.
    Json nullLogo = tenantJson();
    nullLogo["logo_square_path"] = nullptr;
    EXPECT_EQ(TenantModel::fromMap(nullLogo).toEntity().logoSquarePath, defaultSquareLogoUrl());

    // The Arabic company name is required. The check spans decoding and toEntity together, so it
    // does not fix which of the two steps throws; for the missing permissions below, fromMap alone
    // has to throw.
    Json noArabic = tenantJson();
    noArabic["company_name"] = parse(R"({"en":"Acme"})");
    EXPECT_THROW((void)TenantModel::fromMap(noArabic).toEntity(), JsonMappingException);
    Json missingPermissions = tenantJson();
    missingPermissions.erase("permissions");
    EXPECT_THROW(TenantModel::fromMap(missingPermissions), JsonMappingException);

    struct ActiveCase {
        Json value;
        std::optional<bool> active; // none: fails to decode
    };
    // is_active follows a narrower rule than the other flags: the value is read as a number and
    // compared with 1. So 1 and "1" are active, 0 and 2 are not, and a JSON true fails to decode
    // instead of counting as active.
    for (const ActiveCase& c : {ActiveCase{1, true}, ActiveCase{0, false}, ActiveCase{2, false},
                                ActiveCase{"1", true}, ActiveCase{true, std::nullopt}}) {
        if (c.active) {
            EXPECT_EQ(LocationModel::fromMap(locationJson(c.value)).toEntity().isActive, *c.active) << c.value.dump();
        } else {
            EXPECT_THROW(LocationModel::fromMap(locationJson(c.value)), JsonMappingException) << c.value.dump();
        }
    }
    struct LeaderCase {
        Json value;
        bool leader;
    };
    // is_leader follows the lenient boolean rule instead: 1 and "true" give true, "yes" and 0.0
    // give false, and none of them throws. The department also converts in both directions, the
    // text "4" to the number 4 and the number 7 to the text "7".
    for (const LeaderCase& c : {LeaderCase{1, true}, LeaderCase{"yes", false}, LeaderCase{"true", true},
                                LeaderCase{0.0, false}}) {
        Json department = parse(R"({"id":"4","name":7})");
        department["is_leader"] = c.value;
        const DepartmentModel decoded = DepartmentModel::fromMap(department);
        EXPECT_EQ(decoded.isLeader, c.leader) << c.value.dump();
        EXPECT_EQ(decoded.id, 4);
        EXPECT_EQ(decoded.name, QStringLiteral("7"));
    }
}

TEST(SessionValues, TheSignInAndCodeAnswersFailWholeOnAMissingRequiredKey)
{
    // A complete answer that must decode first. The broken variants below are copies of it with
    // one defect each, so a throw can be put down to that defect.
    const Json answer = {{"status", "success"},
                         {"message", {{"en", "Hi"}, {"ar", "مرحبا"}}},
                         {"user", {{"id", 5}, {"name", "Sara"}}},
                         {"token", "tok"},
                         {"tenants", Json::array({tenantJson()})}};
    const UserEntity entity = UserResponse::fromMap(answer).toEntity();
    EXPECT_EQ(entity.user, (UserInfo{5, QStringLiteral("Sara"), std::nullopt, std::nullopt}));
    EXPECT_EQ(entity.tenants.size(), 1U);
    for (const char* key : {"token", "user", "tenants", "status"}) {
        Json broken = answer;
        broken.erase(key);
        EXPECT_THROW(UserResponse::fromMap(broken), JsonMappingException) << key;
    }
    // The message has to be an object with its languages; plain text is not taken as a message in
    // one language.
    Json plainMessage = answer;
    plainMessage["message"] = "Hi";
    EXPECT_THROW(UserResponse::fromMap(plainMessage), JsonMappingException);
    // One bad tenant beside a good one fails the whole answer. It is not dropped from the list, so
    // a user never ends up with a silently shortened choice of tenants.
    Json badTenant = answer;
    badTenant["tenants"].push_back(Json{{"id", "x"}});
    EXPECT_THROW(UserResponse::fromMap(badTenant), JsonMappingException);

    // The text "false" decodes to false, and a missing expiry time stays unset. A missing Arabic
    // message becomes an empty string here, unlike a tenant's company name, where the same gap
    // throws. The code itself must not appear in the text form.
    const OtpEntity code = OtpResponse::fromMap(parse(R"({"message":{"en":"Sent"},"otp":123456,"is_expired":"false"})")).toEntity();
    EXPECT_FALSE(code.isExpired);
    EXPECT_EQ(code.message, (BilingualText{QStringLiteral("Sent"), QString()}));
    EXPECT_FALSE(code.otpExpiresAt.has_value());
    EXPECT_FALSE(code.toString().contains(QStringLiteral("123456")));
    // This answer lacks both otp and is_expired, so the throw does not show which of them is
    // required.
    EXPECT_THROW(OtpResponse::fromMap(parse(R"({"message":{"en":"Sent"}})")), JsonMappingException);
}

TEST(SessionValues, SignInBodiesCarryOneIdentifierKey)
{
    // The identifier type picks the key, phone_number or email. Comparing whole bodies also proves
    // that the other key is absent, which a lookup of single keys would not.
    const LoginParams byPhone{QStringLiteral("+966500000001"), IdentifierType::phone, QStringLiteral("s3cret")};
    EXPECT_EQ(byPhone.toJson(), parse(R"({"phone_number":"+966500000001","password":"s3cret","device_type":"desktop"})"));
    const LoginParams byMail{QStringLiteral("a@b.sa"), IdentifierType::email, QStringLiteral("s3cret")};
    EXPECT_EQ(byMail.toJson(), parse(R"({"email":"a@b.sa","password":"s3cret","device_type":"desktop"})"));
    EXPECT_EQ(byMail.toString(), QStringLiteral("LoginParams(a@b.sa — email)"));
}

TEST(SessionValues, DisplayNamesFallBackAsTheirRulesSay)
{
    TenantEntity tenant;
    tenant.companyDomain = QStringLiteral("acme.sa");
    tenant.companyNameAr = QStringLiteral("أكمي");
    struct Case {
        QString english;
        QString expected;
    };
    // The English name is trimmed before use, so "  Acme  " shows as "Acme". A blank one falls
    // back to the company domain, passing over the Arabic name although that is set.
    for (const Case& c : {Case{QStringLiteral("   "), QStringLiteral("acme.sa")},
                          Case{QStringLiteral("  Acme  "), QStringLiteral("Acme")}}) {
        tenant.companyNameEn = c.english;
        EXPECT_EQ(tenant.displayName(true), c.expected);
    }

    // Unlike the tenant's display name, a location name is returned with its spaces, so "  Branch
    // " stays as it is. Blank text still counts as no name: with the Arabic name empty too, the
    // result is nullopt, not an empty string.
    LocationEntity location;
    location.nameAr = QString();
    location.nameEn = QStringLiteral("  Branch ");
    EXPECT_EQ(location.localizedName(true), QStringLiteral("  Branch "));
    location.nameEn = QStringLiteral(" ");
    EXPECT_EQ(location.localizedName(true), std::nullopt);
    location.nameAr = QStringLiteral("فرع");
    EXPECT_EQ(location.localizedName(false), QStringLiteral("فرع"));
}

// ---- access getters ----

struct Profile {
    // Tests fill this struct by position: permissions, solutions, function type. Swapping the two
    // lists would still compile and quietly change what the cases mean.
    QStringList permissions;
    QStringList solutions;
    std::optional<FunctionTypeOption> functionType;
};

// Passing nullopt gives a signed-in user without a tenant, while Profile{} gives an active tenant
// that grants nothing; the getters are tested against both situations. Tests that need further
// fields set copy the result and change the copy.
AppSessionSnapshotPtr snapshotWith(std::optional<Profile> profile, DeviceMode mode = DeviceMode::personal)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->user = UserInfo{1, QStringLiteral("Sara"), std::nullopt, std::nullopt};
    snapshot->deviceMode = mode;
    if (profile) {
        TenantEntity tenant;
        tenant.id = QStringLiteral("acme");
        tenant.role = QStringLiteral("Manager");
        tenant.companyNameEn = QStringLiteral("Acme");
        tenant.companyNameAr = QStringLiteral("أكمي");
        tenant.permissions = profile->permissions;
        for (const QString& key : profile->solutions) {
            tenant.solutions.push_back(TenantSolution{key, Json::object()});
        }
        tenant.functionType = profile->functionType;
        snapshot->tenants.push_back(tenant);
        // The index has to be set along with the tenant, since the getters answer from the active
        // tenant and not from the list.
        snapshot->activeTenantIndex = 0;
    }
    return snapshot;
}

// The features go through the real decoder, so "{}" leaves a switch unset, which differs from an
// explicit false.
FunctionTypeOption functionType(const QString& key, const char* features)
{
    FunctionTypeOption option;
    option.key = key;
    option.features = FunctionTypeFeatures::fromMap(Json::parse(features));
    return option;
}

TEST(SessionValues, AccessGettersAnswerFromTheActiveTenantAlone)
{
    using Getter = bool (AppSessionSnapshot::*)() const;
    struct Case {
        const char* what;
        std::optional<Profile> profile;
        // A member pointer lets one table cover many getters; each must be const, take no
        // arguments and return bool.
        Getter getter;
        bool expected;
    };
    const auto delivery = functionType(QStringLiteral("driver"), R"({"allow_order_delivery":true})");
    const auto noDelivery = functionType(QStringLiteral("driver"), R"({"allow_order_delivery":false})");
    // For delivery, the function type's switch outweighs the permission: off, it refuses even with
    // "deliver orders"; on, it grants without it; with no function type, the permission decides.
    // Point of sale needs the solution and a switch that is true, so an unset switch refuses.
    // Permission texts are case-sensitive: "manage all tickets" grants nothing, "Manage all
    // tickets" does. The tasks module goes by the key "task-management", not "tasks", and stock
    // permissions without an inventory module are not enough.
    const std::vector<Case> cases{
        {"no tenant: delivery", std::nullopt, &AppSessionSnapshot::canAccessOrderDelivery, false},
        {"no tenant: scanner", std::nullopt, &AppSessionSnapshot::canAccessScanner, false},
        {"permission, switch off", Profile{{"deliver orders"}, {}, noDelivery}, &AppSessionSnapshot::canAccessOrderDelivery, false},
        {"permission, no function type", Profile{{"deliver orders"}, {}, {}}, &AppSessionSnapshot::canAccessOrderDelivery, true},
        {"switch on, no permission", Profile{{}, {}, delivery}, &AppSessionSnapshot::canAccessOrderDelivery, true},
        {"delivery driver", Profile{{}, {}, delivery}, &AppSessionSnapshot::isDeliveryDriver, true},
        {"lower-case manage all", Profile{{"manage all tickets"}, {"tickets"}, {}}, &AppSessionSnapshot::canAccessTickets, false},
        {"manage all", Profile{{"Manage all tickets"}, {"tickets"}, {}}, &AppSessionSnapshot::canAccessTickets, true},
        {"tasks key is not tasks", Profile{{"view tasks", "create tasks"}, {"tasks"}, {}}, &AppSessionSnapshot::canAccessTasks, false},
        {"tasks key", Profile{{"view tasks"}, {"task-management"}, {}}, &AppSessionSnapshot::canAccessTasks, true},
        {"create task needs module", Profile{{"create tasks"}, {"tasks"}, {}}, &AppSessionSnapshot::canCreateTask, false},
        {"pos, switch unset", Profile{{}, {"pos"}, functionType("cashier", "{}")}, &AppSessionSnapshot::canAccessPos, false},
        {"pos, switch on", Profile{{}, {"pos"}, functionType("cashier", R"({"pos_enabled":true})")}, &AppSessionSnapshot::canAccessPos, true},
        {"quick actions from delivery", Profile{{}, {}, delivery}, &AppSessionSnapshot::hasQuickActions, true},
        {"inventory needs a module", Profile{{"view location stock", "add location stock"}, {}, {}}, &AppSessionSnapshot::canQuickAddInventoryItem, false},
        {"inventory", Profile{{"view location stock", "add location stock"}, {"inventory-sync"}, {}}, &AppSessionSnapshot::canQuickAddInventoryItem, true},
        {"orders management", Profile{{}, {"orders"}, functionType("k", R"({"allow_fulfilling_order":true})")}, &AppSessionSnapshot::canAccessOrdersManagement, true},
    };
    for (const Case& c : cases) {
        // The outer parentheses are needed because a call binds tighter than the .* operator. The
        // temporary snapshot pointer lives until the end of the full expression, so the object is
        // still there while its getter runs.
        EXPECT_EQ(((*snapshotWith(c.profile)).*c.getter)(), c.expected) << c.what;
    }
}

TEST(SessionValues, ModeGettersAndIdentityTexts)
{
    const Profile admin{{"update location device"}, {}, {}};
    struct Case {
        DeviceMode mode;
        bool bound;
        bool adminBySession;
        QString role;
    };
    // The tenant and its permission stay the same throughout, so each difference comes from the
    // mode. Being bound and being admin are independent: locationPersonal is both, unClaimed
    // neither. The tenant's own role, "Manager", shows in personal mode alone; the other three
    // show "Location".
    for (const Case& c : {Case{DeviceMode::unClaimed, false, false, QStringLiteral("Location")},
                          Case{DeviceMode::personal, false, true, QStringLiteral("Manager")},
                          Case{DeviceMode::locationPersonal, true, true, QStringLiteral("Location")},
                          Case{DeviceMode::store, true, false, QStringLiteral("Location")}}) {
        const AppSessionSnapshotPtr snapshot = snapshotWith(admin, c.mode);
        EXPECT_EQ(snapshot->isDeviceBound(), c.bound) << nameOf(c.mode).toStdString();
        EXPECT_EQ(snapshot->isAdminBySession(), c.adminBySession) << nameOf(c.mode).toStdString();
        EXPECT_EQ(snapshot->displayRole(), c.role) << nameOf(c.mode).toStdString();
    }
    // Without a tenant there is no role to show, and personal mode gives an empty text, not
    // "Location".
    EXPECT_EQ(snapshotWith(std::nullopt, DeviceMode::personal)->displayRole(), QString());

    const AppSessionSnapshotPtr store = snapshotWith(admin, DeviceMode::store);
    auto bound = std::make_shared<AppSessionSnapshot>(*store);
    LocationEntity location;
    location.nameAr = QStringLiteral("الفرع");
    // With the English name empty, the header shows the Arabic branch name in both languages. The
    // company name below it still follows the language, "Acme" or its Arabic form.
    location.nameEn = QString();
    bound->boundLocation = location;
    EXPECT_EQ(bound->headerIdentity(true), (HeaderIdentity{true, QStringLiteral("الفرع"), QStringLiteral("Acme")}));
    EXPECT_EQ(bound->headerIdentity(false), (HeaderIdentity{true, QStringLiteral("الفرع"), QStringLiteral("أكمي")}));
    // The bound location is still set here, yet the header switches to role and user name. So the
    // mode decides, not the presence of a location.
    bound->deviceMode = DeviceMode::personal;
    EXPECT_EQ(bound->headerIdentity(true), (HeaderIdentity{false, QStringLiteral("Manager"), QStringLiteral("Sara")}));
}

// ---- text forms ----

TEST(SessionValues, TextFormsNeverShowASecret)
{
    auto snapshot = std::make_shared<AppSessionSnapshot>(*snapshotWith(Profile{}, DeviceMode::store));
    snapshot->userToken = QStringLiteral("user-secret-1");
    snapshot->locationToken = QStringLiteral("location-secret-2");
    const QString password = QStringLiteral("password-secret-3");
    const QString code = QStringLiteral("code-secret-4");

    AuthFeatureState auth;
    auth.identityReset.verifiedOtp = code;
    // Every entry is built with at least one of the secrets inside, otherwise the search below
    // would prove nothing about it. A new state, event or parameter type that carries a token,
    // password or code belongs in this list. The snapshot has to stay first, because the last
    // check reads forms[0].
    const std::vector<QString> forms{
        snapshot->toString(),
        AppSessionState::idle(snapshot).toString(),
        auth.toString(),
        AuthEvents::LoginRequest{LoginParams{QStringLiteral("a@b.sa"), IdentifierType::email, password}}.toString(),
        AuthEvents::VerifyOtp{code}.toString(),
        AuthEvents::SetPassword{password}.toString(),
        CachedCredentials{QStringLiteral("a@b.sa"), IdentifierType::email, password}.toString(),
        AdminSessionState::active(QStringLiteral("user-secret-1"), {}, {}).toString(),
        AdminSessionEvents::LoginRequested{LoginParams{QStringLiteral("a@b.sa"), IdentifierType::email, password}}.toString(),
        OtpVerifyParams{QStringLiteral("+966"), code}.toString(),
        CreatePasswordParams{QStringLiteral("+966"), password, code}.toString(),
        UserEntity{QStringLiteral("ok"), BilingualText{}, UserInfo{}, QStringLiteral("user-secret-1"), {}}.toString(),
    };
    for (const QString& form : forms) {
        // Each form is searched for all four secrets, not just its own. The values are distinctive
        // enough not to turn up by chance in an address or a type name.
        for (const QString& secret : {QStringLiteral("user-secret-1"), QStringLiteral("location-secret-2"), password, code}) {
            EXPECT_FALSE(form.contains(secret)) << form.toStdString();
        }
    }
    // An empty text would pass the search above, so the snapshot's form must still name its mode.
    EXPECT_TRUE(forms[0].contains(QStringLiteral("store"))) << forms[0].toStdString();
}

} // namespace
