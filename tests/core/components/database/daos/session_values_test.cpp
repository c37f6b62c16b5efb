// The session's values that the tenant table stores: their JSON forms,
// decoding rules and value equality.

#include "core/app_session/domain/tenant_entity.h"
#include "core/components/database/daos/item_function_features.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(SessionValues, AFunctionTypeDecodesWithDefaultsAndEncodesEveryField)
{
    // Only the key is required. An absent label becomes an empty object, and absent features
    // become a default value with all flags unset.
    const FunctionTypeOption driver = FunctionTypeOption::fromMap(parse(R"({"key":"driver"})"));
    EXPECT_EQ(driver.key, QStringLiteral("driver"));
    EXPECT_EQ(driver.label, Json::object());
    EXPECT_EQ(driver.features, FunctionTypeFeatures{});
    // Unset features are written as null and not left out, in a fixed order, so the text compares
    // exactly.
    EXPECT_EQ(driver.toJson(),
              QStringLiteral(R"({"key":"driver","label":{},"features":{"has_pin_code":null,"allow_order_delivery":null,)"
                             R"("pos_enabled":null,"inventory_handling":null,"allow_source_location":null,)"
                             R"("allow_fulfilling_order":null,"available_shipping_methods":null,)"
                             R"("on_site_delivery_visibility":null}})"));

    // Flags take booleans, numbers and the text "true"; texts take any value.
    const FunctionTypeOption full = FunctionTypeOption::fromMap(parse(
        R"({"key":7,"label":{"en":"Picker","ar":"منتقي"},"features":{"has_pin_code":1,"pos_enabled":"true",)"
        R"("allow_order_delivery":"yes","allow_source_location":0,"inventory_handling":5,)"
        R"("available_shipping_methods":{"home_delivery":true}}})"));
    // The number 7 becomes the text "7", just as the 5 given for inventory handling does below.
    EXPECT_EQ(full.key, QStringLiteral("7"));
    EXPECT_EQ(full.features.hasPinCode, true);
    EXPECT_EQ(full.features.posEnabled, true);
    // Text other than "true" is not an error here: "yes" decodes to false.
    EXPECT_EQ(full.features.allowOrderDelivery, false);
    EXPECT_EQ(full.features.allowSourceLocation, false);
    // A flag that was not given stays unset, which is different from the false decoded for a 0.
    EXPECT_EQ(full.features.allowFulfillingOrder, std::nullopt);
    EXPECT_EQ(full.features.inventoryHandling, QStringLiteral("5"));
    ASSERT_TRUE(full.features.availableShippingMethods.has_value());
    // Home delivery is the second of the three flags; the two that were not given are false, not
    // unset.
    EXPECT_EQ(*full.features.availableShippingMethods, (ShippingMethodsAvailability{false, true, false}));
    EXPECT_EQ(FunctionTypeOption::fromMap(Json::parse(full.toJson().toStdString())), full) << "round trip";

    EXPECT_EQ(ShippingMethodsAvailability::fromMap(Json::object()), ShippingMethodsAvailability{});
}

TEST(SessionValues, RequiredKeysAndWrongShapesFailToDecode)
{
    // Each text breaks one rule. An object given for a flag fails, although odd text such as "yes"
    // does not, and the last entry is valid JSON whose top level is a string instead of a map.
    const char* failing[] = {
        R"({"label":{}})",                      // no key
        R"({"key":null})",                      // a null key
        R"({"key":"k","label":["a"]})",         // a list where a map belongs
        R"({"key":"k","features":"all"})",
        R"({"key":"k","features":{"pos_enabled":{}}})",
        R"("driver")",
    };
    for (const char* text : failing) {
        EXPECT_THROW(FunctionTypeOption::fromMap(parse(text)), JsonMappingException) << text;
    }
    EXPECT_THROW(TenantSolution::fromMap(parse(R"({"name":{"en":"POS"}})")), JsonMappingException);
    // As with function types, only the key is needed: the absent name becomes an empty object and
    // is written back as {}.
    const TenantSolution solution = TenantSolution::fromMap(parse(R"({"key":"pos"})"));
    EXPECT_EQ(solution.name, Json::object());
    EXPECT_EQ(solution.toJson(), QStringLiteral(R"({"key":"pos","name":{}})"));
}

TEST(SessionValues, EqualityComparesContentNotKeyOrder)
{
    const FunctionTypeOption a = FunctionTypeOption::fromMap(parse(R"({"key":"k","label":{"en":"A","ar":"أ"}})"));
    const FunctionTypeOption b = FunctionTypeOption::fromMap(parse(R"({"key":"k","label":{"ar":"أ","en":"A"}})"));
    EXPECT_EQ(a, b);
    // Values that compare equal must hash equal, or Qt's hash containers could fail to find one by
    // the other. The hash therefore must not depend on key order either.
    EXPECT_EQ(qHash(a), qHash(b));
    FunctionTypeOption c = a;
    // The flag was unset before, so this also shows that unset and false are unequal.
    c.features.posEnabled = false;
    EXPECT_NE(a, c);

    const TenantSolution x = TenantSolution::fromMap(parse(R"({"key":"pos","name":{"en":"P","ar":"ن"}})"));
    const TenantSolution y = TenantSolution::fromMap(parse(R"({"key":"pos","name":{"ar":"ن","en":"P"}})"));
    EXPECT_EQ(x, y);
    EXPECT_EQ(qHash(x), qHash(y));
}

TEST(SessionValues, LocationsAndTenantsRoundTripThroughTheirJsonForms)
{
    // Numbers given as text are converted, so "12" becomes 12 and "24.5" becomes 24.5. Conversion
    // has its limit in the object given as an id below, which throws.
    const LocationEntity lenient = LocationEntity::fromJson(parse(R"({"id":"12","nameAr":"أ","nameEn":"A","latitude":"24.5"})"));
    EXPECT_EQ(lenient.id, 12);
    EXPECT_TRUE(lenient.isActive) << "active unless it says otherwise";
    EXPECT_EQ(lenient.code, QString());
    EXPECT_EQ(lenient.latitude, 24.5);
    EXPECT_THROW(LocationEntity::fromJson(parse(R"({"id":{},"nameAr":"أ","nameEn":"A"})")), JsonMappingException);

    // The four colours all differ, so two fields swapped on the way to JSON or back would break
    // the round trip.
    TenantEntity tenant;
    tenant.domain = QStringLiteral("acme.example");
    tenant.id = QStringLiteral("acme");
    tenant.userId = 3;
    tenant.companyNameAr = QStringLiteral("أكمي");
    tenant.companyNameEn = QStringLiteral("Acme");
    tenant.companyDomain = QStringLiteral("acme.sa");
    tenant.secondaryColor = QStringLiteral("#1");
    tenant.primaryColor = QStringLiteral("#2");
    tenant.gradientStartColor = QStringLiteral("#3");
    tenant.gradientEndColor = QStringLiteral("#4");
    tenant.logoSquarePath = QStringLiteral("sq.png");
    tenant.role = QStringLiteral("cashier");
    tenant.location = lenient;
    // Unlike the location_json column of the tenant table, the entity's own JSON keeps the
    // location's email.
    tenant.location->email = QStringLiteral("store@example.com");
    tenant.permissions = {QStringLiteral("view orders")};
    tenant.departments = {DepartmentEntity{5, QStringLiteral("Sales"), true}};
    tenant.solutions = {TenantSolution::fromMap(parse(R"({"key":"pos"})"))};
    tenant.functionType = FunctionTypeOption::fromMap(parse(R"({"key":"driver"})"));
    const Json json = tenant.toJson();
    EXPECT_EQ(json["departments"][0], parse(R"({"id":5,"name":"Sales","isLeader":true})"));
    EXPECT_EQ(json["location"]["email"], "store@example.com");
    EXPECT_EQ(TenantEntity::fromJson(json), tenant);
    EXPECT_EQ(qHash(TenantEntity::fromJson(json)), qHash(tenant));

    TenantEntity other = tenant;
    // The copy differs by a single list entry, which is enough to make the tenants unequal.
    other.permissions << QStringLiteral("update location device");
    EXPECT_NE(other, tenant);
    // Only the beginning is compared, so fields printed after the user id may change freely.
    EXPECT_TRUE(tenant.toString().startsWith(QLatin1String("TenantEntity(domain: acme.example, id: acme, userId: 3")));
}

TEST(SessionValues, ItemFeaturesKeepEveryFlag)
{
    // Four of the features are given; the others must stay unset, as fefo shows.
    const ItemFunctionFeatures features = ItemFunctionFeatures::fromMap(
        parse(R"({"stocked":true,"tracking":"lot","is_available_for_pos":false,"order_portal_view_configuration":"grid"})"));
    EXPECT_EQ(features.stocked, true);
    EXPECT_EQ(features.tracking, QStringLiteral("lot"));
    EXPECT_EQ(features.isAvailableForPos, false);
    EXPECT_EQ(features.fefo, std::nullopt);
    EXPECT_EQ(ItemFunctionFeatures::fromMap(Json::parse(features.toJson().toStdString())), features);
    EXPECT_NE(qHash(features), qHash(ItemFunctionFeatures::empty()));
    // These flags are stricter than those of a function type: "yes" throws here, where
    // FunctionTypeFeatures would read it as false.
    EXPECT_THROW(ItemFunctionFeatures::fromMap(parse(R"({"stocked":"yes"})")), JsonMappingException);
}

} // namespace
