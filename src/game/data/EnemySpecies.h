// EnemySpecies: the identity of each enemy kind, set on every enemy template.
// Its number is the enemy's position in the enemy template table and the
// catalogue's "enemyIndex".
#pragma once

namespace pe {

enum class EnemySpecies : int {
    营养小球 = 0,  ///< nutrient pellet
    细胞一号 = 1,  ///< cell number one
    细胞蜘蛛 = 2,  ///< spider cell
    三眼细胞 = 3,  ///< three-eyed cell
    葫芦细胞 = 4,  ///< gourd cell
    胖子细胞 = 5,  ///< fat cell
    半鱼细胞 = 6,  ///< half-fish cell
    螺子细胞 = 7,  ///< snail cell
    虾子细胞 = 8,  ///< shrimp cell
    海蝎 = 9,      ///< sea scorpion
    鱿鱼 = 10,     ///< squid
    虾米 = 11,     ///< small shrimp
    沙丁鱼 = 12,   ///< sardine
    小丑鱼 = 13,   ///< clownfish
    热带鱼 = 14,   ///< tropical fish
    狮子鱼 = 15,   ///< lionfish
    金枪鱼 = 16,   ///< tuna
    剑鱼 = 17,     ///< swordfish
    蝠鲼 = 18,     ///< manta ray
    大白鲨 = 19,   ///< great white shark
    虎鲸 = 20,     ///< orca
    鲸鱼 = 21,     ///< whale
    河豚 = 22,     ///< pufferfish
};

}  // namespace pe
