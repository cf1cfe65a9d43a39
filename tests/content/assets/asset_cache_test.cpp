// The disk cache of made assets: a second load reads what the first made, exactly; a cache file that is
// damaged, cut short, from another build or not a file at all is made again and rewritten, never used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/assets/asset_cache.h"
#include "content/assets/sounds/sound_bank.h"
#include "content/assets/textures/textures.h"
#include "tests/support/fixture.h"

namespace moat {
namespace {

namespace fs = std::filesystem;
using assetcache::Outcome;

// A path that cannot be opened yields an empty vector rather than an error, so a missing file and
// an empty one look alike to the caller.
std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// Truncating matters: the cases write shorter contents over longer ones, and leftover bytes at the
// end would change what is being tested.
void writeBytes(const std::string& path, const std::vector<char>& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// Checks a loaded set against textures::get, in the order of textures::names(). The size is
// asserted first because the loop indexes got by the positions of names; a failed ASSERT leaves
// only this helper, and the calling test goes on.
void expectSamePixels(const std::vector<ImagePtr>& got) {
    const auto& names = textures::names();
    ASSERT_EQ(got.size(), names.size());
    for (size_t i = 0; i < names.size(); i++) {
        EXPECT_EQ(got[i]->name, names[i]);
        EXPECT_EQ(got[i]->width, textures::kSize);
        EXPECT_EQ(got[i]->rgba, textures::get(names[i])->rgba) << names[i];
    }
}

TEST(AssetCache, TheSecondLoadReadsExactlyWhatTheFirstPainted) {
    test::TempDir dir;
    Outcome first, second;
    expectSamePixels(textures::loadAll(dir.path(), &first));
    EXPECT_EQ(first, Outcome::Missing);
    EXPECT_TRUE(fs::is_regular_file(dir.path() + "/textures.cache"));
    // The same folder again: equal pixels alone would not show where they came from, so the
    // outcome has to be Hit as well.
    expectSamePixels(textures::loadAll(dir.path(), &second));
    EXPECT_EQ(second, Outcome::Hit);

    // An empty folder name turns the cache off, yet the full set of images still comes back.
    Outcome none;
    expectSamePixels(textures::loadAll("", &none));
    EXPECT_EQ(none, Outcome::Off);
}

TEST(AssetCache, ABadFileIsPaintedAgainRewrittenAndNeverUsed) {
    using Damage = std::function<void(const std::string& path)>;
    // Turns a change to bytes in memory into a Damage on a file: read all, change, write back. f
    // is captured by value because the returned function outlives this call.
    auto edit = [](std::function<void(std::vector<char>&)> f) -> Damage {
        return [f](const std::string& path) {
            std::vector<char> b = bytesOf(path);
            f(b);
            writeBytes(path, b);
        };
    };
    // Each case pairs one way of spoiling a good file with the outcome the next load must report.
    // A changed build key gives Stale; the other cases give Damaged.
    const struct {
        const char* what;
        Damage damage;
        Outcome expected;
    } cases[] = {
        {"emptied", edit([](auto& b) { b.clear(); }), Outcome::Damaged},
        {"cut in the header", edit([](auto& b) { b.resize(assetcache::kHeaderBytes / 2); }), Outcome::Damaged},
        {"cut in the pixels", edit([](auto& b) { b.resize(b.size() / 2); }), Outcome::Damaged},
        {"one pixel changed", edit([](auto& b) { b[b.size() - 5] ^= 0x10; }), Outcome::Damaged},
        {"bytes added", edit([](auto& b) { b.push_back(0); }), Outcome::Damaged},
        {"not a cache file", edit([](auto& b) { b.assign(5000, 'x'); }), Outcome::Damaged},
        {"another build's", edit([](auto& b) { b[assetcache::kKeyOffset] ^= 0x01; }), Outcome::Stale},
        {"a folder in its place",
         [](const std::string& path) {
             // The file must go before a folder can take its name. The inner folder makes it
             // non-empty, which a plain fs::remove cannot delete.
             fs::remove(path);
             fs::create_directories(path + "/inside");
         },
         Outcome::Damaged},
        {"intact but the wrong list",
         [](const std::string& path) {
             // Written through the cache's own writer with the current build key, so the wrapping
             // is sound and only the contents are wrong: the count promises every texture, but the
             // data stops after one name.
             assetcache::Writer w;
             w.u32(static_cast<uint32_t>(textures::names().size()));
             w.str("marble");
             assetcache::write(path, 1, assetcache::buildKey(), w.bytes());
         },
         Outcome::Damaged},
    };
    test::TempDir dir;
    const std::string path = dir.path() + "/textures.cache";
    textures::loadAll(dir.path());
    const std::vector<char> good = bytesOf(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same good bytes, so one case's damage does not carry into the
        // next.
        writeBytes(path, good);
        c.damage(path);
        Outcome o;
        expectSamePixels(textures::loadAll(dir.path(), &o));
        EXPECT_EQ(o, c.expected);
        // Comparing whole files also requires that painting and writing again give identical bytes
        // each time.
        EXPECT_EQ(bytesOf(path), good);  // rewritten whole
    }
}

TEST(AssetCache, AFolderThatCannotBeWrittenOnlyCostsThePainting) {
    test::TempDir dir;
    const std::string blocker = dir.path() + "/file";
    writeBytes(blocker, {'x'});  // a file where the folder should be
    // The second round shows that nothing was stored by the first: it reports Missing again, not
    // Hit.
    for (int i = 0; i < 2; i++) {
        Outcome o;
        expectSamePixels(textures::loadAll(blocker + "/cache", &o));
        EXPECT_EQ(o, Outcome::Missing);
    }
    // Writing directly to such a path reports the failure through its return value.
    EXPECT_FALSE(assetcache::write(blocker + "/cache/x.cache", 1, 1, {}));
}

TEST(AssetCache, SoundsComeBackSampleForSampleAndADamagedFileIsMadeAgain) {
    test::TempDir dir;
    const std::string path = dir.path() + "/sounds.cache";
    // With equal sizes and every catalogue name found, the samples are compared exactly, with no
    // tolerance. The count check comes before at(), which would throw on a missing name.
    auto expectSameSamples = [](const std::map<std::string, AudioClipPtr, std::less<>>& got) {
        ASSERT_EQ(got.size(), sounds::catalogue().size());
        for (const auto& info : sounds::catalogue()) {
            ASSERT_TRUE(got.count(info.name)) << info.name;
            EXPECT_EQ(got.at(info.name)->name(), info.name);
            EXPECT_EQ(got.at(info.name)->sampleRate(), sounds::get(info.name)->sampleRate());
            EXPECT_EQ(got.at(info.name)->samples(), sounds::get(info.name)->samples()) << info.name;
        }
    };
    Outcome o;
    expectSameSamples(sounds::loadAll(dir.path(), &o));
    EXPECT_EQ(o, Outcome::Missing);
    expectSameSamples(sounds::loadAll(dir.path(), &o));
    EXPECT_EQ(o, Outcome::Hit);

    std::vector<char> b = bytesOf(path);
    // Flips a single bit halfway through the file, leaving its length unchanged.
    b[b.size() / 2] ^= 0x40;
    writeBytes(path, b);
    expectSameSamples(sounds::loadAll(dir.path(), &o));
    EXPECT_EQ(o, Outcome::Damaged);
    // A Hit straight after Damaged shows that the previous load also replaced the bad file.
    expectSameSamples(sounds::loadAll(dir.path(), &o));
    EXPECT_EQ(o, Outcome::Hit);
}

}  // namespace
}  // namespace moat
