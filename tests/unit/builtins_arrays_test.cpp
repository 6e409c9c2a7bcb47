// split, matcharray and sortarray over the interpreter's array records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/arrays.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/state.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

// Builds script arrays through the interpreter's own allocator, so Split, MatchArray and SortArray
// get the same records a running script would hand them.
class BuiltinsArrays : public test::ContextTest {
 protected:
  // Allocates a one-dimension string array of items.size() elements, each with room for 16
  // characters. A null item leaves its element without stored text; the MatchArray cases rely on
  // such an element.
  script::Value strings(std::vector<const char*> items) {
    script::Value v;
    int32_t n = (int32_t)items.size();
    EXPECT_TRUE(script::AllocArray(c->interp, v, script::kTypeStringArray, &n, 1, 16));
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]) {
        EXPECT_TRUE(script::AssignElementText(c->interp, v.elems->strings[i], items[i]));
      }
    return v;
  }
  // Allocates the int array through AllocArray for its type and shape, then puts the values
  // straight into its ints vector.
  script::Value ints(std::vector<int32_t> items) {
    script::Value v;
    int32_t n = (int32_t)items.size();
    EXPECT_TRUE(script::AllocArray(c->interp, v, script::kTypeIntArray, &n, 1, 0));
    v.elems->ints = items;
    return v;
  }
  static std::vector<std::string> texts(const script::Value& v) {
    std::vector<std::string> r;
    for (const script::Text& t : v.elems->strings) r.push_back(t.c_str());
    return r;
  }
  using Strs = std::vector<std::string>;
};

// want is the count Split returns and fields the texts it leaves, in order. An empty text still
// gives one empty field, and with several separator or quote characters only the first of each is
// used.
TEST_F(BuiltinsArrays, Split) {
  struct Case {
    const char* text;
    const char* sep;
    const char* quote;
    int32_t want;
    Strs fields;
  } cases[] = {
      {"a,b,,c", ",", "", 4, {"a", "b", "", "c"}},
      {"\"x,y\",\"z\"", ",", "\"", 2, {"x,y", "z"}},
      {"\"a\\\"b\",\"c\"", ",", "\"", 2, {"a\\\"b", "c"}}, // an escaped quote stays, backslash too
      {"x\"a\",\"b\"", ",", "\"", 2, {"a", "b"}},          // unquoted text is dropped
      {"abc", "", "", 1, {"abc"}},
      {"", ",", "", 1, {""}},
      {"'a';'b'", ";,", "'\"", 2, {"a", "b"}},            // only first characters count
  };
  for (const Case& t : cases) {
    script::Value a;
    ASSERT_EQ(Split(*c, a, t.text, t.sep, t.quote), t.want) << t.text;
    EXPECT_EQ(a.type, script::kTypeStringArray);
    EXPECT_EQ(texts(a), t.fields) << t.text;
  }
  // A quoted field with text after its closing quote fails with 0, and the target keeps its int
  // type, so a failed split does not replace the variable.
  script::Value keep;
  script::PutInt(keep, 7);
  EXPECT_EQ(Split(*c, keep, "\"a\"b,\"c\"", ",", "\""), 0); // a quote must end its field
  EXPECT_EQ(keep.type, script::kTypeInt);

  // A 2000-character field is expected to get the interpreter's string capacity plus
  // kSplitElementStep, and still hold the whole field.
  std::string big(2000, 'q');
  script::Value a;
  ASSERT_EQ(Split(*c, a, big + ",x", ",", ""), 2);
  EXPECT_EQ(a.elems->strings[0].cap, c->interp.options.stringCapacity + kSplitElementStep);
  EXPECT_EQ(texts(a)[0], big);
}

// MatchArray writes the indices of matching elements into r and returns how many it wrote. For {5,
// 3, 5, 1} and "5" that is indices 0 and 2, so 2.
TEST_F(BuiltinsArrays, MatchArray) {
  script::Value r = ints(std::vector<int32_t>(10, -1));
  script::Value n = ints({5, 3, 5, 1});
  EXPECT_EQ(MatchArray(*c, n, "5", r, 0), 2);
  EXPECT_EQ(r.elems->ints[0], 0);
  EXPECT_EQ(r.elems->ints[1], 2);
  script::Value one = ints({-1});
  EXPECT_EQ(MatchArray(*c, n, "5", one, 0), 1); // stops when r is full

  script::Value d;
  int32_t two = 2;
  ASSERT_TRUE(script::AllocArray(c->interp, d, script::kTypeDoubleArray, &two, 1, 0));
  d.elems->reals = {1.5, 2.5};
  EXPECT_EQ(MatchArray(*c, d, "2.5", r, 0), 1);
  EXPECT_EQ(r.elems->ints[0], 1);

  // In these cases flag 1 ignores case, flag 2 matches a prefix ("ap" finds "apple" and "apricot"
  // but not "Apple"), 3 does both, and 4 finds nothing for "apple".
  script::Value s = strings({"Apple", "apple", "apricot", nullptr});
  struct Case {
    const char* pat;
    int32_t flags;
    std::vector<int32_t> want;
  } cases[] = {
      {"apple", 0, {1}}, {"APPLE", 1, {0, 1}}, {"ap", 0, {}}, {"ap", 2, {1, 2}}, {"AP", 3, {0, 1, 2}},
      {"", 2, {0, 1, 2}}, // an element without storage never matches
      {"apple", 4, {}},
  };
  // Only the first got entries of r are compared, because entries past them keep values from
  // earlier cases.
  for (const Case& t : cases) {
    int32_t got = MatchArray(*c, s, t.pat, r, t.flags);
    EXPECT_EQ(std::vector<int32_t>(r.elems->ints.begin(), r.elems->ints.begin() + got), t.want)
        << t.pat << " " << t.flags;
  }
}

// The second array is reordered with the first: {3, 1, 2} with {c, a, b} becomes {1, 2, 3} with
// {a, b, c}. Order 1 sorts descending.
TEST_F(BuiltinsArrays, SortArray) {
  script::Value a = ints({3, 1, 2});
  script::Value names = strings({"c", "a", "b"});
  EXPECT_EQ(SortArray(*c, a, 0, &names), 1);
  EXPECT_EQ(a.elems->ints, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(texts(names), (Strs{"a", "b", "c"}));
  EXPECT_EQ(SortArray(*c, a, 1, nullptr), 1);
  EXPECT_EQ(a.elems->ints, (std::vector<int32_t>{3, 2, 1}));

  // Orders 0 and 2 sort ascending, and 1, 3 and 7 descending. Only order 3 puts "a" before "A".
  struct Case {
    int32_t order;
    Strs want;
  } cases[] = {
      {0, {"A", "a", "b"}}, {1, {"b", "A", "a"}}, {2, {"A", "a", "b"}}, {3, {"b", "a", "A"}}, {7, {"b", "A", "a"}},
  };
  for (const Case& t : cases) {
    script::Value s = strings({"b", "A", "a"});
    EXPECT_EQ(SortArray(*c, s, t.order, nullptr), 1);
    EXPECT_EQ(texts(s), t.want) << t.order;
  }

  // A companion array with fewer elements (2 against 3) gives -1 and kErrBounds. A scalar, or a
  // string scalar as the companion, gives -2. ClearError between them lets each check see its own
  // error number.
  script::Value shortOne = ints({1, 2});
  EXPECT_EQ(SortArray(*c, a, 0, &shortOne), -1);
  EXPECT_EQ(c->interp.error.number, script::kErrBounds);
  script::ClearError(c->interp);
  script::Value scalar;
  EXPECT_EQ(SortArray(*c, scalar, 0, nullptr), -2);
  EXPECT_EQ(c->interp.error.number, script::kErrArrayExpected);
  script::ClearError(c->interp);
  script::Value str;
  script::MakeString(str, 10);
  EXPECT_EQ(SortArray(*c, a, 0, &str), -2);
}

} // namespace
} // namespace yorv::builtins
