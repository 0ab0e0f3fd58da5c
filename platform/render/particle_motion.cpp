// The particles one by one: their movement, their hits on horizontal planes and the reads and
// writes of their state.

#include <algorithm>
#include <cmath>

#include "platform/render/particles.h"

namespace Quarrystone::Platform {

namespace {
constexpr float kGravity = 9.81f;
}

// Fills the gap with the last particle, so removal costs the same at any index but doesn't keep
// the order. Both arrays must change together, since an index names the same particle in each. The
// index must be below the count.
void ParticleSystem::RemoveParticle(size_t index) {
    ages_[index] = ages_.back();
    ages_.pop_back();
    data_[index] = data_.back();
    data_.pop_back();
}

void ParticleSystem::Move(float dt) {
    // Emptied before the early return, so that turning off movement and collisions leaves no older
    // hits for TellCollisions.
    hits_.clear();
    if (!moveParticles && !collisionEnabled) return;
    // The planes' heights, looked up once a step; a plane gone or inactive is no longer hit.
    float heights[8];
    GameObject* planes[8];
    size_t planeCount = 0;
    if (collisionEnabled)
        for (const Ref<GameObject>& plane : collisionPlanes)
            if (plane && plane->ActiveInHierarchy() && planeCount < std::size(heights)) {
                heights[planeCount] = plane->transform().Position().y;
                planes[planeCount++] = plane.get();
            }
    // Speed changes before position, so a particle at rest already drops in its first step: with
    // modifier 1 and dt 0.1 it gains 0.981 downwards and moves 0.0981.
    const float fall = gravityModifier * kGravity * dt;
    for (size_t i = 0; i < data_.size();) {
        Particle& p = data_[i];
        const glm::vec3 from = p.position;
        if (moveParticles) {
            p.velocity.y -= fall;
            p.position += p.velocity * dt;
        }
        bool dies = false;
        for (size_t k = 0; k < planeCount; ++k) {
            const float h = heights[k];
            // Starting on the plane counts as above it, because a hit leaves the particle exactly
            // there. The end must be strictly below, which also keeps the divisor that follows
            // above zero.
            if (!(from.y >= h && p.position.y < h)) continue;
            // Fraction of the step's path at which the plane is met: from height 2 to -1 across a
            // plane at 0 gives 2/3.
            const float t = (from.y - h) / (from.y - p.position.y);
            CollisionEvent e;
            e.intersection = from + (p.position - from) * t;
            e.intersection.y = h;
            e.velocity = p.velocity;
            hits_.push_back({planes[k], e});
            p.position = e.intersection;
            // Only the vertical part turns: falling at 4 with a bounce of 0.5 gives 2 upwards. A
            // negative bounce counts as 0.
            p.velocity.y = -p.velocity.y * std::max(collisionBounce, 0.0f);
            // A particle without end loses its life only to a whole loss.
            if (collisionLifetimeLoss >= 1) dies = true;
            else if (std::isfinite(ages_[i])) ages_[i] -= std::max(collisionLifetimeLoss, 0.0f) * p.startLifetime;
            if (ages_[i] <= 0) dies = true;
            break;
        }
        // After a removal, index i holds the former last particle, which hasn't been moved yet, so
        // i stays.
        if (dies) RemoveParticle(i);
        else ++i;
    }
}

void ParticleSystem::TellCollisions() {
    // The planes are gathered into a local array first, so no loop over hits_ is running while
    // handlers do their work. Eight places are enough because Move tests at most eight planes.
    if (hits_.empty()) return;
    // Each plane once, in the order of its first hit; the handlers read the hits themselves.
    GameObject* told[8];
    size_t toldCount = 0;
    for (const Hit& hit : hits_) {
        if (std::find(told, told + toldCount, hit.plane) != told + toldCount || toldCount == std::size(told)) continue;
        told[toldCount++] = hit.plane;
    }
    GameObject& own = object();
    for (size_t k = 0; k < toldCount; ++k) {
        for (size_t i = 0; i < own.ComponentCount(); ++i)
            if (auto* handler = dynamic_cast<IParticleCollisionHandler*>(&own.ComponentAt(i)))
                handler->OnParticleCollision(*told[k]);
    }
}

int ParticleSystem::GetCollisionEvents(const GameObject& plane, std::vector<CollisionEvent>& out) const {
    out.clear();
    for (const Hit& hit : hits_)
        if (hit.plane == &plane) out.push_back(hit.event);
    return static_cast<int>(out.size());
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), data_.size());
    for (size_t i = 0; i < n; ++i) {
        out[i] = data_[i];
        // The age array holds the current lifetime; the copy within data_ isn't kept up to date.
        out[i].remainingLifetime = ages_[i];
    }
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    ages_.clear();
    data_.clear();
    for (const Particle& p : particles) {
        if (static_cast<int>(ages_.size()) >= maxParticles_) break;
        // Written as a negated test so that a NaN lifetime is dropped too. Dropped entries don't
        // use up room under the maximum.
        if (!(p.remainingLifetime > 0)) continue;
        ages_.push_back(p.remainingLifetime);
        data_.push_back(p);
    }
}

}  // namespace Quarrystone::Platform
