/*
 * Checks two steps of choosing a language from the environment: turning a locale name into a table
 * through languageIdOf and then systemDefaultLanguage, and picking which environment variable
 * supplies that name. ScopedVariable sets or clears one variable for a single case and puts back
 * its earlier state when destroyed, so no case leaks into the next case or into later tests.
 */
#include "app/language/SystemLanguage.h"

#include <gtest/gtest.h>

#include <optional>

namespace kovrant {
namespace {

struct LocaleCase {
    const char* locale;
    Language expected;
};

TEST(SystemLanguageTest, LocaleNamesMapOntoTheirTables) {
    // Encoding and @modifier suffixes do not change the result ("de_AT.UTF-8@euro" gives German).
    // A territory without its own table falls to its language's main table (en_AU, fr_BE, es_MX),
    // both Portuguese names give Brazilian, and unknown languages, C, POSIX and the empty name
    // give English.
    const LocaleCase cases[] = {
        {"en_US.UTF-8", English},
        {"en_GB.UTF-8", EngUk},
        {"en_AU", English},
        {"fr_FR.UTF-8", French},
        {"fr_BE", French},
        {"fr_CA.UTF-8", FrenchCA},
        {"es_ES.UTF-8", Spanish},
        {"es_MX", Spanish},
        {"es_US", SpanishUS},
        {"de_AT.UTF-8@euro", German},
        {"it_IT", Italian},
        {"ja_JP.eucJP", Japanese},
        {"ko_KR.UTF-8", Korean},
        {"ru_RU.KOI8-R", Russia},
        {"ms_MY", Malay},
        {"th_TH", Thai},
        {"vi_VN", Vietnamese},
        {"pt_PT", Brazilian},
        {"pt_BR.UTF-8", Brazilian},
        {"tr_TR", Turkey},
        // Taiwan, Hong Kong, Singapore and Macau read traditional Chinese.
        {"zh_TW.UTF-8", ChT},
        {"zh_HK", ChT},
        {"zh_SG", ChT},
        {"zh_MO", ChT},
        {"zh_CN.GB18030", ChS},
        {"zh", ChS},
        {"C", English},
        {"C.UTF-8", English},
        {"POSIX", English},
        {"", English},
        {"nl_NL.UTF-8", English},
        {"sr_RS@latin", English},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(systemDefaultLanguage(languageIdOf(QString::fromLatin1(c.locale))), c.expected)
            << c.locale;
}

// Sets or clears one environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : name_(name) {
        // Whether the variable was set is kept apart from its value, so a variable set to an empty
        // string is restored as set and empty rather than unset.
        if (qEnvironmentVariableIsSet(name))
            saved_ = qgetenv(name);
        set(value);
    }
    // Puts back the saved value, or unsets the variable if it was unset before construction.
    ~ScopedVariable() { set(saved_ ? saved_->constData() : nullptr); }
    // Copying is deleted so that two objects can never both restore the same variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // A null value unsets the variable; any other value, including an empty string, sets it.
    void set(const char* value) {
        if (value)
            qputenv(name_, value);
        else
            qunsetenv(name_);
    }

    // Only the pointer is kept, so the name must outlive the object; each test passes a string
    // literal.
    const char* name_;
    std::optional<QByteArray> saved_;
};

TEST(SystemLanguageTest, LocaleNameFollowsTheMessageVariablesInOrder) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset: with
    // LC_ALL empty the second case falls through to LC_MESSAGES. When nothing is set, the last
    // case expects an empty name; a null entry means the variable is unset.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8"},
        {"", "fr_FR.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8"},
        {nullptr, nullptr, "en_GB.UTF-8", "en_GB.UTF-8"},
        {nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        // The three objects are destroyed in reverse order at the end of each iteration, so every
        // case starts from the environment the test found.
        const ScopedVariable all("LC_ALL", c.all);
        const ScopedVariable messages("LC_MESSAGES", c.messages);
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(systemLocaleName(), QLatin1String(c.expected));
    }
}

} // namespace
} // namespace kovrant
