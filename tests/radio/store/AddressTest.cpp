#include "radio/store/Address.h"

#include "radio/text/WordError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Radio::Store {
namespace {

TEST(StoreAddress, OfAFileIsAbsoluteWhereverItWasSaid) {
    const Address address = addressFrom("sqlite:folder/../units.sqlite");
    EXPECT_EQ(address.backend, Backend::sqlite);
    EXPECT_EQ(address.file, std::filesystem::current_path() / "units.sqlite");
    EXPECT_EQ(address.shown(), "sqlite:" + (std::filesystem::current_path() / "units.sqlite").string());
}

TEST(StoreAddress, IsShownWithoutThePassword) {
    EXPECT_EQ(addressFrom("postgresql://ada:secret@line/units").shown(), "postgresql://ada@line/units");
    EXPECT_EQ(addressFrom("postgres://ada:se@cret@line:5432/units").shown(),
              "postgres://ada@line:5432/units");
    EXPECT_EQ(addressFrom("postgresql://line/units?password=secret&sslmode=require").shown(),
              "postgresql://line/units?sslmode=require");
    EXPECT_EQ(addressFrom("postgresql://line/units?sslmode=require&password=secret").shown(),
              "postgresql://line/units?sslmode=require");
    EXPECT_EQ(addressFrom("postgresql://line/units?password=secret").shown(), "postgresql://line/units");
}

TEST(StoreAddress, PasswordWithASignOfAnAddressIsNotShownEither) {
    EXPECT_EQ(addressFrom("postgresql://ada:se?cret@/units?host=/run").shown(),
              "postgresql://ada@/units?host=/run");
    EXPECT_EQ(addressFrom("postgresql://ada:s:e@line").shown(), "postgresql://ada@line");
}

TEST(StoreAddress, ParameterIsSecretByItsWholeName) {
    EXPECT_EQ(addressFrom("postgresql://line/units?sslmode=require&sslpassword=hidden&port=1").shown(),
              "postgresql://line/units?sslmode=require&port=1");
    EXPECT_EQ(addressFrom("postgresql://line/units?pass%77ord=hidden").shown(), "postgresql://line/units");
    EXPECT_EQ(addressFrom("postgresql://line/units?application_name=password=1").shown(),
              "postgresql://line/units?application_name=password=1");
}

TEST(StoreAddress, ThatIsRefusedIsShownWithoutItsPassword) {
    EXPECT_EQ(whyNoAddress("postgresq://ada:secret@line/units"),
              "\"postgresq://ada@line/units\", expected sqlite:FILE, postgresql://USER@HOST/DATABASE or "
              "default");
    EXPECT_EQ(whyNoAddress("ada:secret@line"),
              "\"ada@line\", expected sqlite:FILE, postgresql://USER@HOST/DATABASE or default");
}

TEST(StoreAddress, WithoutAPasswordIsShownAsItIs) {
    for (const char* const word : {"postgresql://", "postgresql:///units", "postgresql://line:5432/units",
                                   "postgresql://ada@/units?host=/run/postgresql"}) {
        EXPECT_EQ(addressFrom(word).shown(), word);
    }
}

TEST(StoreAddress, ByDefaultIsInTheUsersDataFolder) {
    setenv("XDG_DATA_HOME", "/somewhere", 1);
    EXPECT_EQ(addressFrom("default").shown(), "sqlite:/somewhere/radioctl/store.sqlite");
    unsetenv("XDG_DATA_HOME");
}

TEST(StoreAddress, ThatIsNoneSaysWhatIsOne) {
    for (const char* const word : {"", "units.sqlite", "sqlite:", "mysql://line/units", "sqlite:a\"b"}) {
        EXPECT_THAT(whyNoAddress(word),
                    testing::EndsWith(", expected sqlite:FILE, postgresql://USER@HOST/DATABASE or default"))
            << word;
    }
    EXPECT_EQ(whyNoAddress("sqlite:units.sqlite"), "");
}

} // namespace
} // namespace Radio::Store
