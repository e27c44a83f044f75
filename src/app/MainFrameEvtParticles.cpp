// The "Particles" page: each handler changes the particle settings and hands them to the scene;
// the canvas moves the particles while they are shown.
#include "render/OpenGL.h"

#include "app/MainFrameEvt.h"

#include "app/GLCanvas.h"

namespace Orv {

void MainFrameEvt::OnParticlesEnable(wxCommandEvent&)
{
    changeView([this](ViewSettings& v) { v.particles.enabled = particlesEnableCheck->GetValue(); });
}

// Each slider position stands for particlesPerCountStep particles; showParticles then rewrites the
// label so it shows the count now in force.
void MainFrameEvt::OnParticleCount(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.particles.count = particleCountSlider->GetValue() * particlesPerCountStep;
    });
    showParticles(viewSettings().particles);
}

// The slider holds tenths: a position of 25 gives a speed of 2.5.
void MainFrameEvt::OnParticleSpeed(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.particles.speed = static_cast<double>(particleSpeedSlider->GetValue()) / 10.0;
    });
    showParticles(viewSettings().particles);
}

void MainFrameEvt::OnParticleTrail(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) { v.particles.trail = particleTrailSlider->GetValue(); });
    showParticles(viewSettings().particles);
}

// The slider runs in hundredths: 75 gives an opacity of 0.75. No label shows it, so showParticles
// is not called.
void MainFrameEvt::OnParticleOpacity(wxScrollEvent&)
{
    changeView([this](ViewSettings& v) {
        v.particles.opacity = static_cast<double>(particleOpacitySlider->GetValue()) / 100.0;
    });
}

void MainFrameEvt::OnParticleColour(wxCommandEvent&)
{
    // The colour is chosen into a copy, so a cancelled dialog leaves the view as it was.
    ViewSettings next = viewSettings();
    if (chooseColourInto(next.particles.colour))
        applyView(next);
}

// Sets the controls from the settings without applying anything; adding 0.5 before truncating
// rounds to the nearest position, so 2.54 shows as 25 and 2.56 as 26.
void MainFrameEvt::showParticles(const ViewParticles& particles)
{
    particlesEnableCheck->SetValue(particles.enabled);
    // Counts between the slider's hundreds (a hand-written view) show on the nearest step.
    particleCountSlider->SetValue(
        (particles.count + particlesPerCountStep / 2) / particlesPerCountStep);
    particleSpeedSlider->SetValue(static_cast<int>(particles.speed * 10.0 + 0.5));
    particleTrailSlider->SetValue(particles.trail);
    particleOpacitySlider->SetValue(static_cast<int>(particles.opacity * 100.0 + 0.5));
    particleCountLabel->SetLabel(wxString::Format(particleCountFormat, particles.count));
    particleSpeedLabel->SetLabel(wxString::Format(particleSpeedFormat, particles.speed));
    particleTrailLabel->SetLabel(wxString::Format(particleTrailFormat, particles.trail));
    // The labels' new text can change their width.
    particlesPage->Layout();
}

}  // namespace Orv
