// Creature models: every builder yields a well-formed skinned mesh, the species
// look different from one another, and the picture renderer draws them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "content/models/creatures.h"
#include "content/models/kit.h"
#include "content/models/picture.h"
#include "engine/core/log.h"

namespace pe::content {
namespace {

// The label goes into SCOPED_TRACE, so a failure inside a loop over all creatures names the one at
// fault.
struct Built {
    std::string label;
    CreatureModel model;
};

// The models are built on the first call and kept for the rest of the run. Tests share them by
// const reference, so what one test reads cannot depend on which tests ran before it.
const std::vector<Built>& AllModels() {
    static const std::vector<Built> all = [] {
        std::vector<Built> v;
        for (int i = 0; i < kPlayerLevels; ++i)
            v.push_back({"player " + std::to_string(i), BuildPlayerModel(i)});
        for (int i = 0; i < kEnemySpecies; ++i)
            v.push_back({"enemy " + std::to_string(i), BuildEnemyModel(i)});
        return v;
    }();
    return all;
}

// Every vertex counts the same whatever area it covers, so finely cut parts weigh more. Alpha is
// dropped, and the mesh must have at least one vertex because the sum is divided by their number.
Vec3 MeanColor(const Mesh& m) {
    Vec3 sum(0);
    for (auto& c : m.colors) sum += Vec3(c);
    return sum / static_cast<float>(m.colors.size());
}

// The array sizes are asserted first because the loops below index every array by vertex. A failed
// ASSERT leaves only this function, so the caller still goes on to its next mesh.
void ExpectWellFormed(const Mesh& m, size_t bones) {
    const size_t n = m.vertexCount();
    ASSERT_GT(n, 0u);
    ASSERT_EQ(m.normals.size(), n);
    ASSERT_EQ(m.colors.size(), n);
    ASSERT_EQ(m.boneIndices.size(), n);
    ASSERT_EQ(m.boneWeights.size(), n);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_LE(m.triangleCount(), 4000u) << "keep creatures cheap to draw";
    for (uint32_t i : m.indices) ASSERT_LT(i, n);
    for (size_t v = 0; v < n; ++v) {
        ASSERT_NEAR(glm::length(m.normals[v]), 1.0f, 1e-3f) << "vertex " << v;
        const Vec4 w = m.boneWeights[v];
        ASSERT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-4f) << "vertex " << v;
        for (int k = 0; k < 4; ++k) {
            ASSERT_GE(w[k], 0.0f);
            // A slot with no weight has no influence, so its bone index may hold anything; only
            // weighted slots must name a real bone.
            if (w[k] > 0) {
                ASSERT_LT(m.boneIndices[v][k], bones);
            }
        }
        for (int k = 0; k < 4; ++k) ASSERT_TRUE(m.colors[v][k] >= 0.0f && m.colors[v][k] <= 1.0f);
    }
}

TEST(CreatureModels, EveryMeshIsWellFormed) {
    for (const Built& b : AllModels()) {
        SCOPED_TRACE(b.label);
        ASSERT_TRUE(b.model.mesh);
        ASSERT_TRUE(b.model.farMesh);
        // Both cuts are checked against this one bone count, since the far mesh is skinned to the
        // same skeleton.
        const size_t bones = b.model.skeleton.bones.size();
        {
            SCOPED_TRACE("full");
            ExpectWellFormed(*b.model.mesh, bones);
        }
        {
            SCOPED_TRACE("far");
            ExpectWellFormed(*b.model.farMesh, bones);
        }
    }
}

// The far cut stands in for the full model on the same bones: it must sit
// where the full one does, as large and of the same colours; on the whole it
// must save many triangles.
TEST(CreatureModels, TheFarCutLinesUpWithTheFullModelForFewerTriangles) {
    size_t fullTriangles = 0, farTriangles = 0;
    for (const Built& b : AllModels()) {
        SCOPED_TRACE(b.label);
        const Mesh& full = *b.model.mesh;
        const Mesh& far = *b.model.farMesh;
        // A single creature may keep all its triangles in the far cut; the saving is asked of the
        // totals after the loop.
        EXPECT_LE(far.triangleCount(), full.triangleCount());
        fullTriangles += full.triangleCount();
        farTriangles += far.triangleCount();
        Vec3 mn, mx, fmn, fmx;
        full.Bounds(mn, mx);
        far.Bounds(fmn, fmx);
        // Models are about one unit across, so 0.04 lets each side of the box shift by some four
        // hundredths of the creature's size.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(fmn[k], mn[k], 0.04f) << "axis " << k;
            EXPECT_NEAR(fmx[k], mx[k], 0.04f) << "axis " << k;
        }
        EXPECT_LE(glm::length(SurfaceColour(full) - SurfaceColour(far)), 0.04f);
        EXPECT_NE(far.name, full.name);
    }
    // This allows the far cuts at most three quarters of the full triangles, in whole numbers:
    // 10000 full triangles permit 7500 far ones.
    EXPECT_LE(farTriangles * 4, fullTriangles * 3);
}

TEST(CreatureModels, NormalsFaceOutwardAndAgreeWithWinding) {
    for (const Built& b : AllModels()) {
        SCOPED_TRACE(b.label);
        const Mesh& m = *b.model.mesh;
        // Triangles are counter-clockwise seen from outside: their face normals
        // agree with the smooth vertex normals.
        int agree = 0, total = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const uint32_t a = m.indices[i], c1 = m.indices[i + 1], c2 = m.indices[i + 2];
            const Vec3 face = glm::cross(m.positions[c1] - m.positions[a], m.positions[c2] - m.positions[a]);
            // A triangle with almost no area has no dependable face direction, so it is left out
            // of both counts.
            if (glm::length(face) < 1e-10f) continue;
            ++total;
            if (glm::dot(face, m.normals[a] + m.normals[c1] + m.normals[c2]) > 0) ++agree;
        }
        // With 1000 counted triangles at least 971 must agree, which leaves room for sharp creases
        // where smoothed normals lean away. The strict comparison also fails a mesh with no
        // countable triangle, as 0 is not above 0.
        EXPECT_GT(agree, total * 0.97);
        // Closed parts wound outward enclose a positive volume; an inside-out body
        // would subtract its volume.
        double volume = 0, absVolume = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vec3 &p0 = m.positions[m.indices[i]], &p1 = m.positions[m.indices[i + 1]],
                       &p2 = m.positions[m.indices[i + 2]];
            // This is the signed volume of the tetrahedron between the origin and the triangle.
            // Over a closed surface the signed parts add up to the enclosed volume, wherever the
            // origin lies.
            const double v = glm::dot(p0, glm::cross(p1, p2)) / 6.0;
            volume += v;
            absVolume += std::fabs(v);
        }
        EXPECT_GT(volume, 0.0);
        // Even a correctly wound part has negative terms on the faces turned towards the origin,
        // so the bar is far below 1. Terms of +0.7 and -0.3 give 0.4 against a limit of 0.2 and
        // pass; +0.55 and -0.45 give 0.1 and fail.
        EXPECT_GT(volume, absVolume * 0.2) << "most of the volume is wound outward";
    }
}

TEST(CreatureModels, SkeletonIsASpineFromHeadToTail) {
    for (const Built& b : AllModels()) {
        SCOPED_TRACE(b.label);
        const Skeleton& s = b.model.skeleton;
        const int spine = b.model.spineBones;
        // These bounds are asserted, not just expected, because the code below indexes bones up to
        // spine - 1.
        ASSERT_GE(spine, 3);
        ASSERT_LE(spine, 6);
        ASSERT_GE(static_cast<int>(s.bones.size()), spine);
        EXPECT_EQ(s.bones[0].parent, -1);
        for (size_t i = 1; i < s.bones.size(); ++i) {
            // Together these two checks leave bone 0 as the only root and let a single forward
            // pass meet every parent before its children.
            EXPECT_GE(s.bones[i].parent, 0) << s.bones[i].name;
            EXPECT_LT(s.bones[i].parent, static_cast<int>(i)) << "parents first: " << s.bones[i].name;
        }
        // The animation clips find the spine as bone 0 and each next bone whose
        // parent is the one before; extra bones must not extend that chain.
        int chain = 1;
        while (chain < static_cast<int>(s.bones.size()) && s.bones[chain].parent == chain - 1) ++chain;
        // Parents of -1, 0, 1, 2, 1 give a chain of 4, since bone 4 hangs from bone 1. Had it hung
        // from bone 3, the chain would be 5 and a four-bone spine would fail here.
        EXPECT_EQ(chain, spine);
        for (int i = 0; i < spine; ++i) {
            EXPECT_EQ(s.Find("spine" + std::to_string(i)), i);
            if (i > 0) {
                EXPECT_EQ(s.bones[i].parent, i - 1);
                EXPECT_LT(s.bones[i].head.z, s.bones[i - 1].head.z) << "spine runs towards -z";
            }
        }
        // The front of the creature follows the head bone, the back the last spine bone.
        const Mesh& m = *b.model.mesh;
        // Both searches start from vertex 0 and compare strictly, so the first of several equally
        // extreme vertices is kept.
        size_t front = 0, back = 0;
        for (size_t v = 1; v < m.vertexCount(); ++v) {
            if (m.positions[v].z > m.positions[front].z) front = v;
            if (m.positions[v].z < m.positions[back].z) back = v;
        }
        // All four slots are added up because one bone may fill more than one of them; a bone that
        // does not move the vertex gives 0.
        auto weightOf = [&](size_t v, int bone) {
            float w = 0;
            for (int k = 0; k < 4; ++k)
                if (m.boneIndices[v][k] == bone) w += m.boneWeights[v][k];
            return w;
        };
        // (Unless a claw, leg or tentacle with its own bone sticks out furthest.)
        if (m.boneWeights[front].z < 0.5f) {
            // More than half the weight means the head bone outweighs all the others together at
            // this vertex.
            EXPECT_GT(weightOf(front, 0), 0.5f);
        }
        if (m.boneWeights[back].z < 0.5f) {
            EXPECT_GT(weightOf(back, spine - 1), 0.5f);
        }
    }
}

TEST(CreatureModels, NormalisedToAboutOneUnitAndCentred) {
    for (const Built& b : AllModels()) {
        SCOPED_TRACE(b.label);
        Vec3 mn, mx;
        b.model.mesh->Bounds(mn, mx);
        const Vec3 size = mx - mn;
        // Only the two horizontal extents set the scale. A creature 1.0 wide and 0.7 long passes,
        // and the next check then wants its length to be 0.7.
        EXPECT_NEAR(std::max(size.x, size.z), 1.0f, 1e-3f);
        EXPECT_NEAR(b.model.length, size.z, 1e-3f);
        // The centre meant here is the middle of the bounding box, not the average of the
        // vertices.
        EXPECT_LT(glm::length((mn + mx) * 0.5f), 1e-3f);
        EXPECT_GT(size.y, 0.05f) << "flat as paper";
    }
}

// A silhouette-and-colour signature: extents, mean colour, coverage of a top view.
struct Signature {
    Vec3 size;
    Vec3 color;
    // The share of the picture's pixels that the creature covers from above, from 0 to 1.
    float topCoverage;
};

// Size and colour come from the mesh itself, while coverage needs a small render, which tells
// apart outlines that fill the same box differently.
Signature SignatureOf(const CreatureModel& m) {
    Vec3 mn, mx;
    m.mesh->Bounds(mn, mx);
    ViewSettings top;
    // The view is from almost straight above, with a slight lean towards +z.
    top.toCamera = Vec3(0, 1, 0.001f);
    top.margin = 0;
    const Image img = RenderCreatureView(m, 48, 48, top);
    int covered = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) covered += img.At(x, y)[3] > 127;
    // A pixel counts as covered when its alpha is above 127. Of the 48 x 48 = 2304 pixels, 576
    // covered ones give 0.25.
    return {mx - mn, MeanColor(*m.mesh), covered / float(img.width * img.height)};
}

float Distance(const Signature& a, const Signature& b) {
    return glm::length(a.size - b.size) + glm::length(a.color - b.color) +
           std::fabs(a.topCoverage - b.topCoverage);
}

// Each pair is compared once, within its own group. Players are not held against enemies here,
// because some share a species and so a silhouette.
TEST(CreatureModels, SpeciesDifferPairwise) {
    std::vector<Signature> enemies, players;
    for (int i = 0; i < kEnemySpecies; ++i) enemies.push_back(SignatureOf(BuildEnemyModel(i)));
    for (int i = 0; i < kPlayerLevels; ++i) players.push_back(SignatureOf(BuildPlayerModel(i)));
    for (int i = 0; i < kEnemySpecies; ++i)
        for (int j = i + 1; j < kEnemySpecies; ++j)
            EXPECT_GT(Distance(enemies[i], enemies[j]), 0.08f) << "enemy " << i << " vs " << j;
    for (int i = 0; i < kPlayerLevels; ++i)
        for (int j = i + 1; j < kPlayerLevels; ++j)
            EXPECT_GT(Distance(players[i], players[j]), 0.08f) << "player " << i << " vs " << j;
}

TEST(CreatureModels, PlayerCreaturesStandOutFromTheirEnemyTwins) {
    // The player's species that also swim as enemies keep the silhouette but not the colours.
    // Level L is the species its size tags call equal: L + 1 on the first map, L + 3 on the second.
    const std::pair<int, int> twins[] = {{0, 1}, {1, 2}, {4, 5}, {8, 9}, {9, 12}, {13, 16}, {18, 21}};
    for (auto [level, species] : twins) {
        SCOPED_TRACE("level " + std::to_string(level));
        const CreatureModel p = BuildPlayerModel(level), e = BuildEnemyModel(species);
        // Wrapping one side in std::string makes this compare the letters of the names.
        EXPECT_EQ(std::string(PlayerSpeciesName(level)), EnemySpeciesName(species));
        float diff = 0;
        // Colours are compared vertex by vertex, which relies on both twins being built in the
        // same vertex order. The loop stops at the shorter list but the sum is divided by the
        // player's count, so surplus player vertices count as no difference.
        for (size_t v = 0; v < p.mesh->colors.size() && v < e.mesh->colors.size(); ++v)
            diff += glm::length(Vec3(p.mesh->colors[v]) - Vec3(e.mesh->colors[v]));
        EXPECT_GT(diff / p.mesh->colors.size(), 0.05f);
    }
}

TEST(CreatureModels, OutOfRangeIndicesFallBackToTheFirst) {
    EXPECT_EQ(BuildPlayerModel(-1).name, BuildPlayerModel(0).name);
    // The count itself is the first index past the end, the edge an off-by-one mistake would let
    // through.
    EXPECT_EQ(BuildPlayerModel(kPlayerLevels).name, BuildPlayerModel(0).name);
    EXPECT_EQ(BuildEnemyModel(23).name, BuildEnemyModel(0).name);
}

TEST(CreaturePictures, BrightAndGreyPictures) {
    const CreatureModel m = BuildPlayerModel(12);
    const Image bright = RenderCreaturePicture(m, 64, false);
    const Image grey = RenderCreaturePicture(m, 64, true);
    ASSERT_EQ(bright.width, 64);
    ASSERT_EQ(bright.height, 64);
    EXPECT_EQ(bright.At(0, 0)[3], 0) << "background stays transparent";
    EXPECT_EQ(bright.At(32, 32)[3], 255) << "the creature fills the middle";
    float lumBright = 0, lumGrey = 0, chroma = 0;
    int drawn = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* b = bright.At(x, y);
            const uint8_t* g = grey.At(x, y);
            ASSERT_EQ(b[3], g[3]) << "same coverage";
            // Pixels the creature covers only in part are skipped, so soft edges do not disturb
            // the brightness and colour sums.
            if (b[3] < 255) continue;
            ++drawn;
            lumBright += b[0] + b[1] + b[2];
            lumGrey += g[0] + g[1] + g[2];
            // The gaps between neighbouring channels are zero for pure grey. A pixel of 100, 104,
            // 98 adds 4 + 6 = 10, within the average of 12 allowed below.
            chroma += std::abs(g[0] - g[1]) + std::abs(g[1] - g[2]);
        }
    // A fair number of solid pixels must exist before the sums mean anything, and the chroma
    // average divides by this count.
    ASSERT_GT(drawn, 200);
    EXPECT_LT(lumGrey, lumBright * 0.8f) << "locked pictures are darker";
    EXPECT_LT(chroma / drawn, 12.0f) << "locked pictures are grey";
}

TEST(CreaturePictures, WritesPngAndReportsFailure) {
    Image img(3, 2);
    img.At(1, 1)[0] = 200;
    img.At(1, 1)[3] = 255;
    const std::string path = ::testing::TempDir() + "/picture_test.png";
    ASSERT_TRUE(WritePng(path, img));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 8u);
    // A PNG signature starts with a byte that is not a letter, so the name sits at offset 1. The
    // size check above keeps substr within the string.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_NE(bytes.find("IHDR"), std::string::npos);
    // IEND is the closing chunk of a PNG, so finding it shows the file was written through to its
    // end.
    EXPECT_NE(bytes.find("IEND"), std::string::npos);
    std::remove(path.c_str());

    // The capture must be in place before the failing write, or the message would not be there to
    // find.
    ScopedLogCapture log;
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", img));
    EXPECT_TRUE(log.Contains("cannot write /nonexistent-dir/x.png"));
}

TEST(CreaturePictures, GreyFromBrightMatchesAGreyRender) {
    const CreatureModel m = BuildPlayerModel(5);
    // One picture is toned after it was rendered and rounded to bytes, the other is rendered grey
    // from the start, so the two paths may round differently.
    const Image toned = GreyPicture(RenderCreaturePicture(m, 48, false));
    const Image direct = RenderCreaturePicture(m, 48, true);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            for (int i = 0; i < 4; ++i)
                worst = std::max(worst, std::abs(toned.At(x, y)[i] - direct.At(x, y)[i]));
    // The worst channel of any pixel decides, alpha included, so one badly wrong pixel fails the
    // test where an average would hide it.
    EXPECT_LE(worst, 2) << "only rounding may differ";
}

}  // namespace
}  // namespace pe::content
